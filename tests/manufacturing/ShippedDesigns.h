#pragma once

#include <QFile>
#include <QMap>

#include "framework/forms/store/fwModulesXMLCodec.h"
#include "framework/forms/store/fwPageReportViews.h"

namespace talvo::test {

// The "Estandard" page-report designs the program ships (data/TalvoModules.xml)
// of the classes whose name starts with `prefix`, by class name.
inline QMap<QString, QString> shippedPageReportDesigns(const QString &prefix)
{
    QMap<QString, QString> designs;
    QFile file(qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/data/TalvoModules.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return designs;
    importDesignsByPrefixParts(parseModulesXml(decodeModulesXml(file.readAll())), prefix,
        [&](const QString &id, const QString &name, int type, const QString &object) {
            if (type == kPageReportViewKind && name == QStringLiteral("Estandard"))
                designs.insert(id, object);
            return true;
        });
    return designs;
}

} // namespace talvo::test
