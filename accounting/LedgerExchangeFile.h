#pragma once

#include <QString>

#include "framework/util/fwTxtFil.h"

// What the ledger's TAB-separated exchange files share.
namespace talvo::ledger {

// One value of a record: a TAB or a line break inside it would end the
// column or the record, so each becomes a blank.
inline QString ExchangeValue(const QString &value)
{
    QString text = value;
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar c : {QChar(u'\t'), QChar(u'\r'), QChar(u'\n')})
        text.replace(c, u' ');
    return text;
}

// Closes the file on every way out.
struct CloseFile {
    TfwTextFile &file;
    ~CloseFile()
    {
        try {
            file.Close();
        } catch (...) {
            // Nothing more to do with a file that cannot be closed.
        }
    }
};

} // namespace talvo::ledger
