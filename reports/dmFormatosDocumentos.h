#pragma once

#include <QString>
#include <QStringList>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpList.h"

// The document print formats: a named set of page layouts, one per kind of
// document, shared by every company.
namespace talvo {

// The kinds of document a format holds a layout for (`TipoDoc`); the text of
// value i is item i.
const QStringList &DocumentTypeNames();
// The text of a kind; empty for a value outside the list.
QString DocumentTypeName(int type);
inline constexpr int DocumentTypeCount = 12;

class TdcFormatosDocumentosCab : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcFormatosDocumentosCab(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    bool NavigateRecord(int direction) override;
};

class TdcFormatosDocumentosLin : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcFormatosDocumentosLin(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Formato = nullptr;
    TfwSmallintField *TipoDoc = nullptr;
    TfwMemoField *Objeto = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// Every format in code order, read on the thread's shared read connection;
// it has no maintenance item of its own.
class TluFormatosDocumentosCab : public TfwLookUpList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluFormatosDocumentosCab(QObject *owner = nullptr);

    TdcFormatosDocumentosCab *Component() const { return m_dc; }
    void PrepareList() override;
    bool OpenList() override;

private:
    TdcFormatosDocumentosCab *m_dc = nullptr;
};

} // namespace talvo
