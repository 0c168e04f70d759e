// How the program reports an exception that escaped an event handler.
#pragma once

#include <string_view>

class QWidget;

// Shows the modal error box for an exception with the given message (Windows-1252): a stop icon,
// one OK button, the application's own title, and the message with a full stop added when it is
// not empty and its last character's code is above that of "." (so "!" and "." endings stay).
void ShowException(QWidget* parent, std::string_view message);
