#pragma once

#include <QString>

// Single designs (a layout, a module's design text) kept as ".fmt" text files.
namespace talvo {

struct TfwFileRequest;

// The file dialog of a design file: `proposedName` in the program's folder,
// extension "FMT", filter "Ficheros Formatos (*.fmt)|*.FMT"; a file to open
// must exist, a file to save asks before it is overwritten.
TfwFileRequest DesignFileRequest(bool save, const QString &proposedName);
// The text of a design file, read as older files were written when it is
// not UTF-8; a file that cannot be read raises EStop with its reason.
QString ReadDesignFile(const QString &fileName);
// Writes the text as UTF-8, replacing the file only when complete; a failure
// raises EStop with the file's reason.
void WriteDesignFile(const QString &fileName, const QString &text);

} // namespace talvo
