#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/data/fwDataComponent.h"

namespace talvo {
class TfwConnection;
}

// The texts of the mails that carry a document: one row per company,
// document code (a page report's window class) and language. A code without
// rows gets its default texts on first use.
namespace talvo::reports {

class TdcTextoEmails : public TfwDataComponent {
    Q_OBJECT
public:
    using TfwDataComponent::TfwDataComponent;

    // Appends the code's three default rows (no language, "Català",
    // "Ingles"), whether or not the code has rows already.
    void CreateDefaultTexts(const QString &documentCode);

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// One default row of a code: language, subject and body.
struct TMailText {
    QString language;
    QString subject;
    QString body;
};
// The three default texts of a code, in the order they are created.
QList<TMailText> DefaultMailTexts(const QString &documentCode);

// The stored text of `documentCode` in `language` (any case), the first
// found; the code's default texts are created first when it has none.
// Empty optional when the language has no row.
std::optional<TMailText> FindMailText(
    TfwConnection *connection, const TfwContext &context, const QString &documentCode, const QString &language);

struct TDocumentMail {
    QString subject;
    QString body;
};

// A print window's mail: the stored subject (else the default) followed by
// the document name and the company; every "%DOCUMENTO%" of the body becomes
// the document name, in one pass.
TDocumentMail BuildDocumentMail(TfwConnection *connection, const TfwContext &context, const QString &documentCode,
    const QString &defaultSubject, const QString &documentName, const QString &language, const QString &companyName);
// A page report's mail: the stored subject (else the default) and the
// company; the body as stored.
TDocumentMail BuildReportMail(TfwConnection *connection, const TfwContext &context, const QString &documentCode,
    const QString &defaultSubject, const QString &language, const QString &companyName);

} // namespace talvo::reports
