// SPDX-FileCopyrightText: 2026 The Vonel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whether an open source is still connected to the input, and the sequencer address in a
// source's name.

#include "input/source_connection.h"

#include <QTest>

using namespace vonel;

namespace {

// Converts each QString to std::string in order. An empty list gives an empty vector.
std::vector<std::string> ports(const QStringList& names)
{
    std::vector<std::string> list;
    for (const QString& name : names)
        list.push_back(name.toStdString());
    return list;
}

} // namespace

class TestSourceConnection : public QObject {
    Q_OBJECT

private slots:
    void stillConnected_data()
    {
        QTest::addColumn<QStringList>("before");   // the source's connections before opening
        QTest::addColumn<QList<QStringList>>("checks"); // its connections at each listing
        QTest::addColumn<QList<bool>>("connected");

        // Taken together, the rows expect the following. Connections present before opening never
        // count. The ones that appear beyond them at the first listing tie the source to the
        // input. A later listing counts as connected only while it still holds those connections.
        const QStringList none;
        const QStringList ours{"Vonel-01:Vonel in"};
        const QStringList recorder{"recorder:in"};
        const QStringList both{"recorder:in", "Vonel-01:Vonel in"};

        QTest::newRow("connected, listing after listing")
            << none << QList<QStringList>{ours, ours, ours} << QList<bool>{true, true, true};
        QTest::newRow("replugged between two listings: no connection")
            << none << QList<QStringList>{ours, none} << QList<bool>{true, false};
        QTest::newRow("replugged before the first listing")
            << none << QList<QStringList>{none} << QList<bool>{false};
        QTest::newRow("another program's connection kept, ours lost")
            << recorder << QList<QStringList>{both, recorder} << QList<bool>{true, false};
        QTest::newRow("another program connects later, ours stays")
            << none << QList<QStringList>{ours, both} << QList<bool>{true, true};
        // The recorder connection is new since opening, yet the listing lacks the connection seen
        // at the first listing, so the source counts as lost.
        QTest::newRow("replugged, and another program connected it again")
            << none << QList<QStringList>{ours, recorder} << QList<bool>{true, false};
        QTest::newRow("sequencer addresses")
            << QStringList{"20:0"} << QList<QStringList>{{"20:0", "129:0"}, {"20:0"}}
            << QList<bool>{true, false};
    }

    void stillConnected()
    {
        QFETCH(QStringList, before);
        QFETCH(QList<QStringList>, checks);
        QFETCH(QList<bool>, connected);

        SourceConnection connection(ports(before));
        // One SourceConnection serves every listing of a row, so what it took from one listing
        // carries to the next. checks and connected must be the same length.
        for (qsizetype i = 0; i < checks.size(); ++i)
            QCOMPARE(connection.stillConnected(ports(checks[i])), connected[i]);
    }

    void sequencerAddressOf_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("client"); // -1: none
        QTest::addColumn<int>("port");

        // The rows expect the address from a trailing client:port word, here client 24 and port 0.
        QTest::newRow("USB keyboard") << "USB Keyboard:USB Keyboard MIDI 1 24:0" << 24 << 0;
        QTest::newRow("user client, second port") << "Synth:out 2 128:1" << 128 << 1;
        // A name without a trailing numeric client:port, as JACK port names are, gives no address.
        QTest::newRow("JACK port name") << "Keyboard:keys" << -1 << 0;
        QTest::newRow("no number after the colon") << "Keyboard:keys 24:" << -1 << 0;
        QTest::newRow("letters") << "Keyboard:keys 2a:0" << -1 << 0;
        QTest::newRow("negative") << "Keyboard:keys -1:0" << -1 << 0;
        // A well-formed 256 is refused, which bounds the client number below it.
        QTest::newRow("beyond a sequencer's numbers") << "Keyboard:keys 256:0" << -1 << 0;
        QTest::newRow("empty") << "" << -1 << 0;
    }

    void sequencerAddressOf()
    {
        QFETCH(QString, name);
        QFETCH(int, client);
        QFETCH(int, port);

        const std::optional<SequencerAddress> address = vonel::sequencerAddressOf(name.toStdString());
        // The port is compared only when an address is expected. The rows with client -1 put an
        // unused 0 there.
        QCOMPARE(address.has_value(), client >= 0);
        if (address)
            QCOMPARE(*address, (SequencerAddress{client, port}));
    }
};

QTEST_GUILESS_MAIN(TestSourceConnection)
#include "test_source_connection.moc"
