#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quillmere"));
    window.resize(900, 600);
    window.show();
    return app.exec();
}
