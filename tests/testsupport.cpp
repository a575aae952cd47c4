#include "tests/testsupport.h"

#include <QDir>

namespace qmtest {

QString corpusPath(const QString &relative)
{
    return QDir(QStringLiteral(QM_CORPUS_DIR)).filePath(relative);
}

QString testDataPath(const QString &relative)
{
    return QDir(QStringLiteral(QM_TEST_DATA_DIR)).filePath(relative);
}

QString binaryPath(const QString &name)
{
    return QDir(QStringLiteral(QM_BINARY_DIR "/bin")).filePath(name);
}

} // namespace qmtest
