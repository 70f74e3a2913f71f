#pragma once

namespace meldrux {

class TMainForm;

// From the splash through the login to the main window, on the data module that is in force. Null
// when the user leaves at the login, or has been told that the database cannot be opened.
TMainForm* StartProgram();

// The whole life of the program, until its main window closes. Gives the exit status.
int RunProgram();

}  // namespace meldrux
