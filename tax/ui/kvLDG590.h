#pragma once

#include "reports/ui/fwModulOptions.h"

// "Vertificar NIF en en Agencia Triburaria": the kind, identifier and fiscal
// name checked with the agency, and the fiscal name replaced where the
// company uses the identifier when the agency holds it written otherwise.
namespace talvo::tax {

class TkvLDG590 final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvLDG590(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvLDG590() override;

    // The opener's values: the record's identification kind (2: a VAT
    // number), the identifier, the name and whether a rename may be offered.
    void Preset(int kind, const QString &nif, const QString &name, bool offerRename);
    bool OfferRename() const { return m_offerRename; }
    bool NamesReplaced() const { return m_replaced; }

    // "Verificar".
    void Execute() override;
    // "Actualizar Nombre en ...".
    void Rename();

protected:
    void mfOnCreate() override;
    void DoUserButtonClick(QObject *sender) override;

private:
    QString nodeText(const QString &name) const;

    QString m_certificateFile;
    bool m_offerRename = false;
    bool m_replaced = false;
};

// The check other windows run: refuses kinds above 2 before the window, shows
// it modally preset; true when the fiscal name was replaced.
bool VerifyTaxIdWithAgencyWindow(int kind, const QString &nif, const QString &name, bool offerRename);

} // namespace talvo::tax
