#pragma once

#include "customers/ui/CustomerSubForm.h"

namespace talvo {

class TdcClientesVinculos;

// "Vínculos Clientes": documents, e-mail and web addresses linked to the
// customer; each opens by its kind, and a document can be attached from
// the company's linked-files folder.
class TkvVE008 : public TkvCustomerSubForm {
    Q_OBJECT
public:
    explicit TkvVE008(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcClientesVinculos *Links() const { return m_links; }
    // "&Abrir": the current link by its kind; nothing for an empty link.
    void OpenLink();
    // "Adjun&tar Documento...": a chosen existing file becomes the current
    // row's link of kind "Documento"; the user saves the row.
    void AttachDocument();

protected:
    void mfOnCreate() override;

private:
    TdcClientesVinculos *m_links = nullptr;
};

} // namespace talvo
