#pragma once

#include "framework/data/fwRuleNotes.h"

// The window side of the rules' answers: shows a note through the message
// service as the program's boxes look (a refusal as an error, a warning as
// a warning or as information, a yes/no question, an OK/Cancel question, a
// question of options in the options dialog).
namespace talvo {

// Shows one note and returns the answer (TfwAsk's reading).
int AskInWindow(const TfwRuleNote &note);

// The call-back a window passes to its logic.
inline TfwAsk WindowAsk()
{
    return &AskInWindow;
}

// Asks a text through the program's input box (TfwAskText's reading).
std::optional<QString> AskTextInWindow(const TfwTextQuestion &question);

// The text call-back a window passes to its logic.
inline TfwAskText WindowAskText()
{
    return &AskTextInWindow;
}

// Shows the program's file dialog (TfwAskFile's reading).
std::optional<QString> AskFileInWindow(const TfwFileRequest &request);

// The file call-back a window passes to its logic.
inline TfwAskFile WindowAskFile()
{
    return &AskFileInWindow;
}

// Shows every note in turn (AskNotes through the window): false at the
// first refusal or question answered no.
bool ShowRuleNotes(const TfwRuleNotes &notes);

} // namespace talvo
