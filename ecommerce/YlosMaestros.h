#pragma once

#include <QString>

#include "ecommerce/YlosRecord.h"

// The shop's manufacturers (FABRICAN, named from FABRICAN_LNG), payment
// methods (FORMASPAGO) and countries (PAISES), which the program takes over.
namespace talvo::ecommerce {

class TYlosFabricantes final : public TYlosRecord {
public:
    TYlosFabricantes();
    // Manufacturers without a language '1' row are not listed.
    void OpenList();
    void OpenOne(const QString &codfab);
    void OpenForUpdate();
    bool LocateForUpdate(const QString &codfab);
};

class TYlosFormasPago final : public TYlosRecord {
public:
    TYlosFormasPago();
    void OpenList();
    void OpenForUpdate();
    bool LocateForUpdate(const QString &forpag);
    void LocateForUpdateOrRaise(const QString &forpag);
};

// CODPAIS is a number on the shop; the program keeps it as decimal text.
class TYlosPaises final : public TYlosRecord {
public:
    TYlosPaises();
    void OpenList();
    void OpenOne(int codpais);
    void OpenForUpdate();
    bool LocateForUpdate(int codpais);
};

} // namespace talvo::ecommerce
