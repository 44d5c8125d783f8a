#pragma once

#include <QStringList>
#include <QVariant>

#include "framework/util/fwModuleOpener.h"

namespace talvo::test {

// While it lives, the windows asked for by class name are noted as
// "class=key" (a list key joined by ',') instead of opened.
class RecordedWindowOpens {
public:
    RecordedWindowOpens()
        : m_previous(SetModuleWindowOpener([this](const QString &cls, const QVariant &key, bool) {
            QStringList parts;
            for (const QVariant &v : KeyValues(key))
                parts << v.toString();
            opened << cls + u'=' + parts.join(u',');
            return QVariant();
        }))
    {
    }
    ~RecordedWindowOpens() { SetModuleWindowOpener(m_previous); }
    RecordedWindowOpens(const RecordedWindowOpens &) = delete;
    RecordedWindowOpens &operator=(const RecordedWindowOpens &) = delete;

    QStringList opened;

private:
    TfwModuleWindowOpener m_previous;
};

} // namespace talvo::test
