#pragma once

#include "framework/forms/ui/fwLocateForm.h"

// The postal-code locate window "Buscar Codigo Postal", opened as the
// maintenance module of postal-code fields: finds codes, towns and provinces
// that start with the typed text ("*" matches anything) and returns the code
// with its town, province and country.
namespace talvo {

class TfwConnection;
class TfwQueryMaker;
class TdcCodigosPostales;

// The raw condition of a search text: the text as typed (not trimmed), its
// "[", "_" and "%" only text (LikeTextOf), every "*" a "%", a "%" appended,
// written as one SQL string literal.
QString PostalCodeSearchCondition(const QString &typed);

class TkvGN039B : public TfwLocateForm {
    Q_OBJECT
public:
    explicit TkvGN039B(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvGN039B() override;

    TfwQueryMaker *Maker() const { return m_maker; }

    void mfOnCreate() override;
    void Search(const QString &text) override;
    void AcceptRow() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcCodigosPostales *m_codes = nullptr;
    TfwQueryMaker *m_maker = nullptr;
};

} // namespace talvo
