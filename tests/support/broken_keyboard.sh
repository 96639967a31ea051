#!/nonexistent/keyboard/interpreter
# Stands in for an on-screen keyboard program that cannot be started: the program is there and may
# be run, but the interpreter it names is missing, so starting it fails as a broken installation does.
