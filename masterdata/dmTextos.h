#pragma once

#include "framework/data/fwDataComponent.h"

// The fixed texts of the page formats and their translations, one set for
// the whole database. Texts are kept without trailing punctuation: the
// report sets one mark aside before it looks a text up.
namespace talvo {

class TdcTextos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcTextos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Id = nullptr;
    TfwStringField *TextoBase = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcTextosIdiomas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcTextosIdiomas(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *MasterId = nullptr;
    TfwStringField *Idioma = nullptr;
    TfwStringField *Texto = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

} // namespace talvo
