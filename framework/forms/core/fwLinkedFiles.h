#pragma once

#include <QString>

#include "framework/data/fwRuleNotes.h"
#include "framework/data/fwRuleNotes.h"

// Where pictures and linked documents of records are kept: the company's
// folders of product pictures and of linked files, a record's sub-folder of
// the latter, and the names of the files in them. Sub-folders and file names
// come from record data, so every path built here stays inside its company
// folder.
namespace talvo {

// The company parameters that name the two folders.
inline constexpr char kProductPicturesFolderParameter[] = "CarpetaImagenesProductos";
inline constexpr char kLinkedFilesFolderParameter[] = "CarpetaVinculos";

// The folder a company parameter names, read through the framework's
// services (companyFolderReader, the shell's); blank without a reader.
QString CompanyFolder(const QString &parameterName);

// The picture file of a product key in a folder: "/" and "\" of the key
// become "_", then ".jpg".
QString PictureFileOfKey(const QString &key);
QString ProductPicturePath(const QString &folder, const QString &key);

// A record's sub-folder as a relative path with "/" separators; "\" separates
// too. Raises EStop for an absolute name (also a drive letter) or a "." or
// ".." part. Empty parts are dropped; an empty sub-folder is the company
// folder itself.
QString CheckedSubFolder(const QString &subFolder);
// A file name without any folder part; raises EStop otherwise.
QString CheckedFileName(const QString &fileName);

// The company folder (its final separators dropped) and the checked
// sub-folder; raises EStop when the company folder is blank.
QString LinkedFilesFolder(const QString &subFolder);
// The same under a given company folder.
QString LinkedFolderUnder(const QString &companyFolder, const QString &subFolder);

// Opens the record's folder in the file manager, offering to create it when
// missing (the question put through `ask`, the window's).
void OpenLinkedFilesFolder(const QString &subFolder, const TfwAsk &ask);
// Removes the record's folder when it is empty; one that still holds anything
// stops the record's deletion. A missing folder, or an empty sub-folder name,
// is no error. Nothing is ever removed recursively.
void RemoveLinkedFilesFolder(const QString &subFolder);

// The open dialog of the file a link row attaches (it must exist): it
// starts on `current` when the row has one, else in the company's
// linked-files folder. The window shows it (ChooseLinkedDocument).
TfwFileRequest LinkedDocumentRequest(const QString &current);

} // namespace talvo
