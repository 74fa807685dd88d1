// A bill of materials as an NTIA minimum-elements review reads it, and held against the toolchain:
// every package has a name, a version, a supplier and an id of its own; the document has its
// author, its tool and its time; kartyas DESCRIBES the document's subject and has a relationship
// to every other package; each component named on the command line is there with exactly the
// version the toolchain has, and a package that Debian supplied carries its Debian package URL.
// Prints each fault and exits 1 if there is one.
// Usage: node sbom_check.mjs FILE NAME=VERSION[/RELATIONSHIP]...
import { readFileSync } from "node:fs";

const [file, ...wanted] = process.argv.slice(2);
const doc = JSON.parse(readFileSync(file, "utf8"));
const faults = [];
const fault = (text) => faults.push(text);

if (doc.spdxVersion !== "SPDX-2.3") fault(`spdxVersion ${doc.spdxVersion}`);
const info = doc.creationInfo ?? {};
if (!/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$/.test(info.created ?? "")) fault(`created: ${info.created}`);
const creators = info.creators ?? [];
if (!creators.some((c) => c.startsWith("Organization: ") || c.startsWith("Person: ")))
  fault(`no author among the creators: ${creators}`);
if (!creators.some((c) => c.startsWith("Tool: "))) fault(`no tool among the creators: ${creators}`);

// A package URL: type, namespace and name, version and qualifiers, each part of unreserved
// characters and percent escapes (a Debian version's + and : escaped).
const PART = "(?:[A-Za-z0-9._~-]|%[0-9A-F]{2})+";
const PURL = new RegExp(`^pkg:[a-z]+(?:/${PART})+@${PART}(?:\\?[a-z]+=${PART}(?:&[a-z]+=${PART})*)?$`);
const packages = doc.packages ?? [];
const ids = new Set();
for (const p of packages) {
  const label = p.name ?? p.SPDXID;
  if (!p.name) fault(`a package without a name: ${p.SPDXID}`);
  if (!p.SPDXID?.startsWith("SPDXRef-") || ids.has(p.SPDXID)) fault(`${label}: SPDXID ${p.SPDXID}`);
  ids.add(p.SPDXID);
  if (!/^\d+(\.\d+)+$/.test(p.versionInfo ?? "")) fault(`${label}: version ${p.versionInfo}`);
  if (!/^(Organization|Person): \S/.test(p.supplier ?? "")) fault(`${label}: supplier ${p.supplier}`);
  const purls = (p.externalRefs ?? []).filter((r) => r.referenceType === "purl");
  for (const r of purls)
    if (r.referenceCategory !== "PACKAGE-MANAGER" || !PURL.test(r.referenceLocator))
      fault(`${label}: purl ${JSON.stringify(r)}`);
  if (p.supplier === "Organization: Debian" && !purls.some((r) => r.referenceLocator.startsWith("pkg:deb/debian/")))
    fault(`${label}: supplied by Debian, without its Debian package URL`);
}

const relations = doc.relationships ?? [];
const related = (from, type, to) =>
  relations.some((r) => r.spdxElementId === from && r.relationshipType === type && r.relatedSpdxElement === to);
if (!related("SPDXRef-DOCUMENT", "DESCRIBES", "SPDXRef-kartyas")) fault("the document does not describe kartyas");
for (const p of packages)
  if (p.SPDXID !== "SPDXRef-kartyas" && !relations.some((r) => r.spdxElementId === "SPDXRef-kartyas" && r.relatedSpdxElement === p.SPDXID))
    fault(`${p.name}: no relationship to kartyas`);

for (const pair of wanted) {
  const [name, rest] = pair.split("=");
  const [version, type] = rest.split("/");
  const p = packages.find((q) => q.name === name);
  if (!p) fault(`${name}: missing`);
  else if (p.versionInfo !== version) fault(`${name}: version ${p.versionInfo}, the toolchain's ${version}`);
  else if (type && !related("SPDXRef-kartyas", type, p.SPDXID)) fault(`${name}: not ${type}`);
}
const names = new Set(wanted.map((pair) => pair.split("=")[0]));
for (const p of packages) if (!names.has(p.name)) fault(`${p.name}: not expected`);

for (const f of faults) console.log(`  ${f}`);
process.exit(faults.length ? 1 : 0);
