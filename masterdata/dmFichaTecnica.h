#pragma once

#include <QString>
#include <QStringList>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpList.h"

// The classification tables of the technical sheets, shared by every company:
// characteristics by group, kinds of nutritional analysis with their reference
// intakes, and norms by group; their lookups, the characteristics start-up
// file and the sample nutrients.
namespace talvo {

struct TReferenceRows;

// Enumerations of the group columns.
const QStringList &CharacteristicGroupNames();
const QStringList &NormGroupNames();

class TdcFichaTecnicaCaracteres : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcFichaTecnicaCaracteres(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwSmallintField *Grupo = nullptr;
    TfwStringField *Clave = nullptr;
    TfwIntegerField *Posicion = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

class TdcFichaTecnicaTiposAnalisisNutricional : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcFichaTecnicaTiposAnalisisNutricional(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwStringField *Clave = nullptr;
    TfwSmallintField *UnidadMedida = nullptr;
    TfwFloatField *ValorIRAdultos = nullptr;
    TfwFloatField *ValorIRNinyos = nullptr;
    TfwIntegerField *Posicion = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcFichaTecnicaNormas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcFichaTecnicaNormas(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwSmallintField *Grupo = nullptr;
    TfwStringField *Clave = nullptr;
    TfwStringField *Texto = nullptr;
    TfwStringField *Pais = nullptr;
    TfwIntegerField *Posicion = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// The keys of the group the editing control sets as filter value, by
// position then key.
class TluFichaTecnicaCaracteres : public TfwLookUpList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluFichaTecnicaCaracteres(QObject *owner = nullptr);
    void PrepareList() override;
    bool OpenList() override;
    TdcFichaTecnicaCaracteres *Component() const { return m_dc; }

private:
    TdcFichaTecnicaCaracteres *m_dc = nullptr;
};

// Every kind of analysis, by position then key.
class TluFichaTecnicaTiposAnalisisNutricional : public TfwLookUpList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluFichaTecnicaTiposAnalisisNutricional(QObject *owner = nullptr);
    void PrepareList() override;
    bool OpenList() override;
    TdcFichaTecnicaTiposAnalisisNutricional *Component() const { return m_dc; }

private:
    TdcFichaTecnicaTiposAnalisisNutricional *m_dc = nullptr;
};

// The norms of the group the editing control sets as filter value.
class TluFichaTecnicaNormas : public TfwLookUpList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluFichaTecnicaNormas(QObject *owner = nullptr);
    void PrepareList() override;
    bool OpenList() override;
    TdcFichaTecnicaNormas *Component() const { return m_dc; }

private:
    TdcFichaTecnicaNormas *m_dc = nullptr;
};

// The characteristics start-up file's name in the LDG folder.
inline constexpr const char *CharacteristicsFileName = "TALVOFichaTecnicaCaracteres.txt";

// Reads a characteristics file (a header line, then group, key and position
// separated by tabs) into `dc`: lines whose group is not a number or is below
// 0 are skipped, an empty position is 0, a pair already there is skipped; any
// other error stops the import (the rows before it stay). Returns the rows added.
int ImportCharacteristicsFile(TdcFichaTecnicaCaracteres &dc, const QString &fileName);

// The sample nutrients (Clave, ValorIRAdultos, Posicion).
const TReferenceRows &SampleNutrients();
void LoadSampleNutrients(TdcFichaTecnicaTiposAnalisisNutricional &dc);

} // namespace talvo
