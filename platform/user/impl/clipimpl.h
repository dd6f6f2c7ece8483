// Internal: the clipboard's seams for tests that play the other program without a desktop.
#pragma once
#include <QByteArray>
#include <QString>

class QMimeData;
// Another program takes the clipboard with `data` (the clipboard takes it over).
void UserClipboardPeerTakes(QMimeData* data);
// Another program asks for the clipboard's data of a desktop type, as a paste would.
QByteArray UserClipboardPeerAsks(const QString& mimeType);
