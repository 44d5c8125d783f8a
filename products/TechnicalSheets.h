#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpList.h"
#include "framework/data/fwRuleNotes.h"

// A product's technical sheet by revision (unit dmProductosFichaTecnica): the
// header and its four kinds of detail rows, their suggestion lookups, the
// enumerations, the nutritional figures, the revision's folder of files and
// the state rules the editor applies.
namespace talvo {

class TfwConnection;
class TfwQuery;

const QStringList &SheetStateTexts();
const QStringList &SheetTextGroupTexts();
const QStringList &TextStyleTexts();
const QStringList &SheetUnitTexts();

enum TSheetState : int {
    SheetEdicion = 0,
    SheetElaborada = 1,
    SheetAprobada = 2,
    SheetVigente = 3,
    SheetHistorico = 4
};

// "Solo es posible modificar/borrar la ficha si el estado es "Edición""
QString SheetNotEditableText();
QString SheetNoRightText();
QString SheetStateQuestion();
QString SheetNotApprovedText();
// Names the revision in force twice.
QString SheetRevisionInForceText(int revision);

// "Productos\<code>\Ficha Tecnica\<revision>" under the linked-files folder.
QString SheetSubFolder(const QString &code, int revision);
// The whole path; stops (EStop) when the company has no linked-files folder.
QString SheetFolder(const QString &code, int revision);

// The three figures of a nutrient row; nullopt where they stay empty.
struct TNutritionFigures {
    std::optional<double> ir = std::nullopt;
    double serving = 0;
    std::optional<double> irServing = std::nullopt;
};
// Valor is per 100 units whatever the sheet's reference quantity says.
TNutritionFigures CalculateNutrition(double valor, double irAdultos, double servingQuantity);

class TdcProductosFichaTecnica : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosFichaTecnica(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwStringField *CodProducto = nullptr;
    TfwIntegerField *Revision = nullptr;
    TfwDateTimeField *FechaRevision = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *Pack = nullptr;
    TfwStringField *CodigoEnvase = nullptr;
    TfwStringField *CodigoFCE = nullptr;
    TfwStringField *CodigoSID = nullptr;
    TfwStringField *FormatoImpresion = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwFloatField *AnalisisNutricionalCant = nullptr;
    TfwSmallintField *AnalisisNutricionalUnidadMedida = nullptr;
    TfwFloatField *AnalisisNutricionalRacionCant = nullptr;
    TfwFloatField *AnalisisNutricionalRacionesEnvase = nullptr;
    TfwStringField *AnalisisNutricionalTexto = nullptr;
    TfwStringField *AnalisisNutricionalRacionTexto = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaModificado = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwSmallintField *ElaboradoPor = nullptr;
    TfwDateTimeField *FechaElaborado = nullptr;
    TfwSmallintField *AprobadoPor = nullptr;
    TfwDateTimeField *FechaAprobado = nullptr;
    TfwDateTimeField *FechaCambioEstado = nullptr;
    TfwSmallintField *CambioEstadoPor = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwStringField *LibreTexto3 = nullptr;
    TfwStringField *LibreTexto4 = nullptr;
    TfwFloatField *LibreNumerico1 = nullptr;
    TfwFloatField *LibreNumerico2 = nullptr;
    TfwFloatField *LibreNumerico3 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwIntegerField *LibreEntero2 = nullptr;
    TfwIntegerField *LibreEntero3 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwDateTimeField *LibreFecha2 = nullptr;
    TfwDateTimeField *LibreFecha3 = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

class TdcProductosFichaTecnicaTextos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosFichaTecnicaTextos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwStringField *CodProducto = nullptr;
    TfwIntegerField *Revision = nullptr;
    TfwSmallintField *Grupo = nullptr;
    TfwIntegerField *id = nullptr;
    TfwIntegerField *Posicion = nullptr;
    TfwStringField *Texto = nullptr;
    TfwSmallintField *EstiloTexto = nullptr;
    TfwStringField *Comentario = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcProductosFichaTecnicaCaracteres : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosFichaTecnicaCaracteres(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwStringField *CodProducto = nullptr;
    TfwIntegerField *Revision = nullptr;
    TfwSmallintField *GrupoCaracter = nullptr;
    TfwStringField *ClaveCaracter = nullptr;
    TfwStringField *Valor = nullptr;
    TfwStringField *Detalles = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwSmallintField *EstiloTexto = nullptr;
    TfwIntegerField *Posicion = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcProductosFichaTecnicaNormas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosFichaTecnicaNormas(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwStringField *CodProducto = nullptr;
    TfwIntegerField *Revision = nullptr;
    TfwSmallintField *GrupoNormas = nullptr;
    TfwStringField *ClaveNorma = nullptr;
    TfwStringField *Detalles = nullptr;
    TfwStringField *Pais = nullptr;
    TfwIntegerField *Posicion = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwSmallintField *EstiloTexto = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcProductosFichaTecnicaAnalisisNutricional : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProductosFichaTecnicaAnalisisNutricional(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwStringField *CodProducto = nullptr;
    TfwIntegerField *Revision = nullptr;
    TfwStringField *Clave = nullptr;
    TfwStringField *SignoValor = nullptr;
    TfwFloatField *Valor = nullptr;
    TfwFloatField *ValorIRAdultos = nullptr;
    TfwFloatField *ValorIRNinyos = nullptr;
    TfwSmallintField *UnidadMedida = nullptr;
    TfwIntegerField *Posicion = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwSmallintField *EstiloTexto = nullptr;
    TfwFloatField *CAL_IR = nullptr;
    TfwFloatField *CAL_ValorRacion = nullptr;
    TfwFloatField *CAL_IR_Racion = nullptr;

    // The sheet whose serving the figures use; none: serving 0.
    QPointer<TdcProductosFichaTecnica> Sheet;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataCalcFields() override;
};

// Suggestions: the values typed in any company, one column as key and text.
class TluProductosFichaTecnicaSuggestion : public TfwLookUpList {
    Q_OBJECT
public:
    using TfwLookUpList::TfwLookUpList;

protected:
    // The column, its table and how many key values filter it (0..2).
    virtual void Describe(QString &column, QString &table, QString &filter, int &keys) const = 0;
    void PrepareList() override;
    bool OpenList() override;

private:
    TfwQuery *m_query = nullptr;
};

class TluProductosFichaTecnicaFormatoImpresion final : public TluProductosFichaTecnicaSuggestion {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluProductosFichaTecnicaFormatoImpresion(QObject *owner = nullptr);

protected:
    void Describe(QString &column, QString &table, QString &filter, int &keys) const override;
};

class TluProductosFichaTecnicaTextos final : public TluProductosFichaTecnicaSuggestion {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluProductosFichaTecnicaTextos(QObject *owner = nullptr);

protected:
    void Describe(QString &column, QString &table, QString &filter, int &keys) const override;
};

class TluProductosFichaTecnicaCaracteres final : public TluProductosFichaTecnicaSuggestion {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluProductosFichaTecnicaCaracteres(QObject *owner = nullptr);

protected:
    void Describe(QString &column, QString &table, QString &filter, int &keys) const override;
};

class TluProductosFichaTecnicaCaracteresDetalles final : public TluProductosFichaTecnicaSuggestion {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluProductosFichaTecnicaCaracteresDetalles(QObject *owner = nullptr);

protected:
    void Describe(QString &column, QString &table, QString &filter, int &keys) const override;
};

class TluProductosFichaTecnicaNormasDetalles final : public TluProductosFichaTecnicaSuggestion {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluProductosFichaTecnicaNormasDetalles(QObject *owner = nullptr);

protected:
    void Describe(QString &column, QString &table, QString &filter, int &keys) const override;
};

// The suggestion rows a lookup offers for its key values, without a screen.
QStringList SheetSuggestions(TfwConnection &connection, const QString &lookupClass, const QStringList &keys);

// The editor's rules over one header component: the edition lock, the next
// revision, the state change and the deletion with its folder. The window
// wires it and asks the questions it is handed.
class TSheetEditing final : public QObject {
    Q_OBJECT
public:
    TSheetEditing(QObject *owner, TdcProductosFichaTecnica *sheet);

    TdcProductosFichaTecnica *Sheet() const { return m_sheet; }
    // The message bar; the lock shows its text there before aborting.
    std::function<void(const QString &)> ShowMessageBar;
    // The window's: the question of the new state.
    TfwAsk Ask;

    // Defaults of a header the user starts by hand.
    void InitNewSheet(const QString &productCode);
    // The product's highest revision + 1 (1 when it has none), any state.
    int NextRevision(const QString &productCode);
    // The revision in force of a product other than none; 0 when none.
    int RevisionInForce(const QString &productCode);

    // Menu "Cambiar Estado": right, the question of the new state (the
    // current one preselected), the guards, the signatures; false when the
    // user cancelled or without an ask.
    bool ChangeState();
    // The change to a given state (guards and signatures); stops on a guard.
    void ApplyState(int newState, const QDateTime &now = QDateTime::currentDateTime());

    // Deletes the header (its rows go with it) and then the revision's
    // folder, after the shell's confirmation. Refused outside "Edición".
    void DeleteRevision();

private:
    void ensureEditable();

    TdcProductosFichaTecnica *m_sheet;
    TdcProductosFichaTecnica *m_query;
    bool m_changingState = false;
    QString m_deletedFolder;
};

} // namespace talvo
