# Linux: the terminal screen on the real terminal, its modes and signals (POSIX termios).
target_sources(platforms PRIVATE linux/select.cpp linux/tty.cpp)
