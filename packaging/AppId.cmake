# SPDX-License-Identifier: MIT
# The program's one name towards the desktop: the desktop entry's file name,
# the icons' name, the software centre's id, and the name the program gives
# itself (on Wayland, its windows' app id). The project has no domain of its
# own: its contact address is at example.org.
set(LUMEVAW_APP_ID org.example.lumevaw)
