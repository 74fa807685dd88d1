# Windows: the console window and the console's key events.
target_sources(platforms PRIVATE windows/console_keys.cpp windows/console_window.cpp
                                 windows/select.cpp)
