#pragma once

class QWidget;

// For the start-up benchmark: with FIT_STARTUP_MARK set in the environment, the program
// writes the line "fitmora: <what> shown" to its standard error once the window has been
// painted for the first time. Without the variable nothing is watched.
void MarkWhenShown(QWidget *window, const char *what);
