#pragma once

#include <QString>

// A file or folder to pick: what logic proposes (a design file, a linked
// document) and the message service's file dialog shows.
namespace talvo {

struct TfwFileRequest {
    enum Kind { Open, Save, Folder } kind = Open;
    QString title;
    QString fileName;
    QString defaultExt;
    QString filter;
    bool mustExist = false;
    bool confirmOverwrite = false;
};

} // namespace talvo
