#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs a stand-in tool from the build as a real child process.
struct ToolRun {
    int exitCode = -1;
    bool crashed = false;
    QByteArray standardOutput;
    QByteArray standardError;
};

ToolRun runTool(const QString &tool, const QStringList &arguments, const QString &workingFolder = QString());
// The text of a strings file written in UTF-16 with a byte-order mark, or in UTF-8.
QString decodedStrings(const QByteArray &bytes);
QByteArray fileBytes(const QString &path);
