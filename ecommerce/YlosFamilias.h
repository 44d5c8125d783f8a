#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>

#include "ecommerce/YlosRecord.h"

// The shop's families (FAMILIA, FAMILIA_LNG) and subfamilies (SUBFAM,
// SUBFAM_LNG), their change lists, and the language rows the jobs rewrite.
// The descriptions of the lists come from the language '1' rows: a family or
// subfamily without one is not listed.
namespace talvo::ecommerce {

class TYlosFamilia final : public TYlosRecord {
public:
    TYlosFamilia();
    void OpenList();
    // Raises " - No existe familia con código: " + code when it is missing
    // or has no language '1' row.
    void OpenOne(const QString &codfam);
    void OpenForUpdate();
    bool LocateForUpdate(const QString &codfam);
    void LocateForUpdateOrRaise(const QString &codfam);
};

class TYlosFamilia_Lng final : public TYlosRecord {
public:
    TYlosFamilia_Lng();
    void OpenForUpdate();
    bool LocateForUpdate(const QString &codfam, const QString &lngId);
};

class TYlosFamiliaSync final : public TYlosRecord {
public:
    TYlosFamiliaSync();
    // Every family for an invalid `since`, else those changed at or after it.
    void OpenChanges(const QDateTime &since);
};

// The subfamily's not-found text names the program's code: family, the
// company's separator and subfamily.
class TYlosSubFam final : public TYlosRecord {
public:
    explicit TYlosSubFam(QChar separator = u':');
    void OpenList();
    void OpenOne(const QString &codfam, const QString &codsubfam);
    void OpenForUpdate();
    bool LocateForUpdate(const QString &codfam, const QString &codsubfam);
    void LocateForUpdateOrRaise(const QString &codfam, const QString &codsubfam);

private:
    QString keyText(const QString &codfam, const QString &codsubfam) const;
    QChar m_separator;
};

class TYlosSubFam_Lng final : public TYlosRecord {
public:
    TYlosSubFam_Lng();
    void OpenForUpdate();
    bool LocateForUpdate(const QString &codfam, const QString &codsubfam, const QString &lngId);
};

class TYlosSubFamSync final : public TYlosRecord {
public:
    TYlosSubFamSync();
    void OpenChanges(const QDateTime &since);
};

} // namespace talvo::ecommerce
