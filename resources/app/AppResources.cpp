#include "resources/app/AppResources.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initSevrintoAppResources()
{
    Q_INIT_RESOURCE(sevrinto_app);
    Q_INIT_RESOURCE(sevrinto_i18n);
}

namespace sev {

void initAppResources()
{
    initSevrintoAppResources();
}

} // namespace sev
