#pragma once

#include <QObject>
#include <QString>

// A new technical-sheet revision, empty or copied from a model revision of
// this product, another product or another company the user's group may open
// (dialog TkvPR051D). The header and every detail row are stored in one
// transaction, so a failure leaves no half-copied revision and its number
// free; the model's logo and palletisation pictures are copied afterwards,
// only within the company and never over an existing file.
namespace talvo {

class TfwConnection;

QString SheetModelNotFoundText();
QString SheetModelProductWithoutCopyText();

struct TSheetRevisionRequest {
    QString group = {}; // the user's group, for the companies it may open
    QString productCode = {};
    QString productName = {};
    int revision = 0;
    bool copyModel = true;
    int originCompany = 0; // 0: the company the revision is stored in
    QString originProduct = {};
    int originRevision = 0;
};

// Stores the revision; stops (EStop) with the refusals above, for a barred
// company, and with the duplicate-key error of a number already used.
void CreateSheetRevision(TfwConnection &connection, int company, const TSheetRevisionRequest &request);

// Copies one picture between two revision folders: nothing when the source
// is missing or the target exists.
bool CopySheetPicture(const QString &fromFolder, const QString &toFolder, const QString &fileName);

} // namespace talvo
