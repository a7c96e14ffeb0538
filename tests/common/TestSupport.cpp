#include "TestSupport.h"
#include <QTemporaryDir>

namespace testsupport {
QString sourceDir() { return QStringLiteral(QUINTARA_SOURCE_DIR); }
QString tempDir()
{
    static QTemporaryDir dir;
    return dir.path();
}
}
