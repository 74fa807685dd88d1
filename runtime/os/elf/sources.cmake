# What the POSIX systems whose executables are ELF share: where the executable lies
# (dl_iterate_phdr). A system includes it from its own sources.cmake, beside ../posix/.
target_sources(os PRIVATE ${CMAKE_CURRENT_LIST_DIR}/elf_image.cpp)
