# Windows: the console window, the console's key events and its input mode.
target_sources(platforms PRIVATE windows/console_keys.cpp windows/console_modes.cpp
                                 windows/console_window.cpp windows/choose.cpp)
