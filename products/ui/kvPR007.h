/*
 * Declares the two windows that show a product's notes and picture. Both inherit their display
 * from different framework forms, so they share the product handling by holding a TProductSubForm
 * instead of a common base.
 */
#pragma once

#include "framework/forms/ui/fwModuleFormNotes.h"
#include "framework/forms/ui/fwModulImags.h"
#include "products/ui/ProductSubForm.h"

// The notes (TkvPR007) and the picture (TkvPR008) of a product, following
// the product they are opened on.
namespace talvo {

class TdcProductosImagenes;
class TdcProductosNotas;

class TkvPR007 : public TfwModuleFormNotes {
    Q_OBJECT
public:
    explicit TkvPR007(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcProductosNotas *Notes() const { return m_notes; }
    TProductSubForm &SubForm() { return m_sub; }

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    // Held by value, so it lives exactly as long as the window.
    TProductSubForm m_sub;
    // Null until mfOnCreate has run, so Notes() has nothing to give before then.
    TdcProductosNotas *m_notes = nullptr;
};

class TkvPR008 : public TfwModuleFormImages {
    Q_OBJECT
public:
    explicit TkvPR008(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcProductosImagenes *Images() const { return m_images; }

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    TProductSubForm m_sub;
    TdcProductosImagenes *m_images = nullptr;
};

} // namespace talvo
