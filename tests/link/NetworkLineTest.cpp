#include "link/DriveProbe.h"
#include "link/LinkFixture.h"
#include "platform/ComPortControl.h"
#include "platform/PortAddress.h"
#include "settings/SetFixture.h"
#include "support/SimulatedDrive.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <deque>

namespace quorvik::testing
{

namespace
{

using namespace Param;
using Failure = MSComm::Failure;

/** A port of this computer that nobody listens at. */
int FreePort()
{
    QTcpServer server;
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
    return server.serverPort();
}

/** ser2net, an independent serial device server, in front of a serial device: raw, and by RFC 2217. */
class DeviceServer
{
public:
    explicit DeviceServer(const QString &device)
    {
        QFile config(folder_.filePath(QStringLiteral("ser2net.yaml")));
        EXPECT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(
            QStringLiteral("%YAML 1.1\n---\n"
                           "connection: &raw\n  accepter: tcp,127.0.0.1,%1\n"
                           "  connector: serialdev,%3,38400n81,local\n  options:\n    chardelay: false\n"
                           "connection: &telnet\n  accepter: telnet(rfc2217),tcp,127.0.0.1,%2\n"
                           "  connector: serialdev,%3,38400n81,local\n  options:\n    chardelay: false\n")
                .arg(raw_)
                .arg(telnet_)
                .arg(device)
                .toUtf8());
        config.close();
        Start();
    }
    ~DeviceServer() { Kill(); }

    QString Address(bool isRaw) const
    {
        return isRaw ? QStringLiteral("tcp://127.0.0.1:%1").arg(raw_)
                     : QStringLiteral("rfc2217://127.0.0.1:%1").arg(telnet_);
    }
    void Start()
    {
        process_.start(QStringLiteral("ser2net"),
                       {QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("-c"),
                        folder_.filePath(QStringLiteral("ser2net.yaml"))});
        ASSERT_TRUE(process_.waitForStarted());
    }
    void Kill()
    {
        process_.kill();
        process_.waitForFinished();
    }

private:
    QTemporaryDir folder_;
    int raw_ = FreePort();
    int telnet_ = FreePort();
    QProcess process_;
};

/** The real engine, a real device server, and the simulated drive behind it. */
class NetworkLine : public SetTest, public ::testing::WithParamInterface<bool>
{
protected:
    NetworkLine()
    {
        link.MSComm1.DeviceOf = [this](int) { return device; };
        table.AddReadInterest(DriveState);
    }

    DriveProbe::Answer Ask()
    {
        DriveProbe probe(table);
        std::optional<DriveProbe::Answer> answer;
        QObject::connect(&probe, &DriveProbe::Finished,
                         [&](const DriveProbe::Answer &told) { answer = told; });
        probe.Start(device, {DriveModel});
        EXPECT_TRUE(PumpWhile([&] { return !answer; }, QDeadlineTimer(20'000)));
        return answer.value_or(DriveProbe::Answer{});
    }
    bool GoOnLine()
    {
        // The server takes its time to begin, and to let go of the line.
        return WaitUntil([this] { return Ask().rawValues.contains(DriveModel); }) &&
               drive.GoOnLine().IsDone();
    }

    SimulatedDrive simulated;
    DeviceServer server{simulated.LinkPath()};
    QString device = server.Address(GetParam());
    ScriptedAsker asker;
    DriveLink link{table};
    EntryRules rules{table, asker};
    SaveCommands saving{document, asker, file, Path("program")};
    Snapshots snapshots{table, link, asker};
    Guards guards{table, document, asker};
    DriveOperations drive{table, document, link, rules, saving, asker, snapshots, guards};
};

TEST_P(NetworkLine, ReadsWritesAndHealsAsOverAWire)
{
    // 0xFF is a command in telnet, 0x0D a line's end.
    simulated.Set(Reference1, 0x0DFF);
    simulated.Set(Reference2, -1);
    ASSERT_TRUE(GoOnLine());
    EXPECT_GE(link.MSComm1.RoundTripMs(), 1);
    ASSERT_TRUE(drive.ReadAll().IsDone());
    const std::map<int, std::int32_t> held = simulated.Table();
    for (const auto &[p, rawValue] : held) {
        if (!IsClock(p)) {
            EXPECT_EQ(table.Value(p), rawValue) << p;
        }
    }
    table.SetParamValue(Reference0, 0x0AFF, true, false);
    EXPECT_TRUE(WaitUntil([this] { return table[Reference0].WriteFlag == WriteState::None; }));
    EXPECT_EQ(simulated.Value(Reference0), 0x0AFF);
    document.DriveModified = false;

    // While it is in use nobody else gets it.
    MSComm second;
    second.DeviceOf = link.MSComm1.DeviceOf;
    const QString refusal = second.SetPortOpen(true);
    EXPECT_EQ(second.OpenFailure(), Failure::InUse) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QLatin1String("has closed the connection at once")))
        << refusal.toStdString();

    asker.Expect("Drive not Responding!");
    server.Kill();
    EXPECT_TRUE(
        PumpWhile([this] { return link.PortOpen() || asker.Shown.isEmpty(); }, QDeadlineTimer(20'000)));
    EXPECT_EQ(Ask().kind, DriveProbe::Answer::Kind::NotReached);
    server.Start();
    ASSERT_TRUE(GoOnLine());
    EXPECT_TRUE(drive.ReadAll().IsDone());
}

INSTANTIATE_TEST_SUITE_P(Modes, NetworkLine, ::testing::Bool(),
                         [](const auto &mode) { return mode.param ? "Raw" : "Rfc2217"; });

/** A server that does as it is told by the test. */
class ScriptedServer : public ::testing::Test
{
protected:
    ScriptedServer()
    {
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            client = server.nextPendingConnection();
            if (onConnect)
                onConnect();
            QObject::connect(client, &QTcpSocket::readyRead, [this] {
                const QByteArray bytes = client->readAll();
                received += bytes;
                if (onBytes)
                    onBytes(bytes);
            });
        });
        port.DeviceOf = [this](int) {
            return QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(scheme)).arg(server.serverPort());
        };
    }

    /** Repeats what it is asked for, as a server that obeys. */
    static QByteArray Obeys(const QByteArray &bytes)
    {
        QByteArray answer = bytes;
        // WILL is met with DO, DO with WILL, a setting with itself by the server's number for it.
        for (qsizetype i = 0; i + 1 < answer.size(); ++i) {
            if (std::uint8_t(answer.at(i)) != 0xFF)
                continue;
            if (answer.at(i + 1) == char(0xFB))
                answer[i + 1] = char(0xFD);
            else if (answer.at(i + 1) == char(0xFD))
                answer[i + 1] = char(0xFB);
            else if (answer.at(i + 1) == char(0xFA) && i + 3 < answer.size())
                answer[i + 3] = char(answer.at(i + 3) + 100);
        }
        return answer;
    }
    void Answer(const QByteArray &bytes) const
    {
        client->write(bytes);
        client->flush();
    }

    QTcpServer server;
    QTcpSocket *client = nullptr;
    std::function<void()> onConnect;
    std::function<void(const QByteArray &bytes)> onBytes;
    QByteArray received;
    const char *scheme = "rfc2217";
    MSComm port;
};

TEST_F(ScriptedServer, TelnetIsPartedFromTheBytesOfTheLineHoweverItComes)
{
    onBytes = [this](const QByteArray &bytes) {
        // A byte at a time, with rubbish between: an unknown option, an endless sub-negotiation, a
        // no-operation.
        const QByteArray rubbish = QByteArray::fromHex("fffdc8fffaff2c6b41fff0fff1") +
                                   QByteArray::fromHex("fffa2c") + QByteArray(5000, 'x') +
                                   QByteArray::fromHex("fff0");
        for (const char byte : rubbish + Obeys(bytes))
            Answer(QByteArray(1, byte));
    };
    ASSERT_EQ(port.SetPortOpen(true), QString());
    onBytes = nullptr;
    received.clear();
    port.SetRThreshold(5);
    port.Output(QByteArray::fromHex("01ff0d0aff"));
    ASSERT_TRUE(WaitUntil([this] { return received.size() == 7; }));
    EXPECT_EQ(received.toHex(), "01ffff0d0affff") << "doubled, and nothing else, in binary";
    for (const char byte : QByteArray::fromHex("02fffffffaff0dfffb03fff1fffd00ffff00"))
        Answer(QByteArray(1, byte));
    Answer(QByteArray::fromHex("fff0414243"));
    ASSERT_TRUE(WaitUntil([this] { return port.InBufferCount() == 5; }));
    EXPECT_EQ(port.Input().toHex(), "02ff414243")
        << "a sub-negotiation swallows what lies in it, and no more";
    EXPECT_TRUE(port.PortOpen());
}

TEST_F(ScriptedServer, EachWayToRefuseEndsInItsSentence)
{
    struct Case {
        const char *scheme;
        std::function<void()> atConnect;
        std::function<void(const QByteArray &bytes)> atBytes;
        Failure failure;
        const char *words;
    };
    const QByteArray otherSpeed = QByteArray::fromHex("fffd2cfffa2c6500002580fff0");
    const Case cases[] = {
        {"tcp",
         [this] {
             Answer("Port already in use\r\n");
             client->close();
         },
         {},
         Failure::InUse,
         "\"Port already in use\""},
        {"tcp", [this] { client->close(); }, {}, Failure::InUse, "closed the connection at once"},
        {"rfc2217",
         {},
         [this](const QByteArray &) { Answer(QByteArray::fromHex("fffe2c")); },
         Failure::Other,
         "does not let its port be controlled"},
        {"rfc2217",
         {},
         [&](const QByteArray &) { Answer(otherSpeed); },
         Failure::Other,
         "its answer is 9600"},
        {"rfc2217", [this] { Answer("login: "); }, {}, Failure::Other, "does not agree"},
        {"http", {}, {}, Failure::Other, "is no address"},
    };
    for (const Case &each : cases) {
        scheme = each.scheme;
        onConnect = each.atConnect;
        onBytes = each.atBytes;
        const QString sentence = port.SetPortOpen(true);
        EXPECT_TRUE(sentence.contains(QLatin1String(each.words))) << sentence.toStdString();
        EXPECT_EQ(port.OpenFailure(), each.failure) << each.words;
        EXPECT_FALSE(port.PortOpen());
    }
    // What is still being reached can be given up.
    scheme = "rfc2217";
    onConnect = nullptr;
    bool isTold = false;
    QObject::connect(&port, &MSComm::PrepareEnded, [&isTold] { isTold = true; });
    port.Prepare();
    EXPECT_TRUE(port.IsPreparing());
    port.CancelPreparing();
    EXPECT_TRUE(isTold);
    EXPECT_FALSE(port.IsPreparing());
}

/** Hands bytes on both ways between a client and the scripted drive, each piece so much later. */
class SlowNetwork : public LinkFixture
{
protected:
    SlowNetwork()
    {
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
        wire.DeviceOf = [this](int) { return peer.Device(); };
        EXPECT_EQ(wire.SetPortOpen(true), QString());
        wire.SetRThreshold(1);
        QObject::connect(&wire, &MSComm::OnComm,
                         [this] { Later([this, bytes = wire.Input()] { client->write(bytes); }); });
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            client = server.nextPendingConnection();
            QObject::connect(client, &QTcpSocket::readyRead,
                             [this] { Later([this, bytes = client->readAll()] { wire.Output(bytes); }); });
        });
        link.MSComm1.DeviceOf = [this](int) {
            return QStringLiteral("tcp://127.0.0.1:%1").arg(server.serverPort());
        };
    }
    void Later(const std::function<void()> &work)
    {
        QTimer::singleShot(oneWayMs, Qt::PreciseTimer, &context, work);
    }

    MSComm wire;
    QTcpServer server;
    QTcpSocket *client = nullptr;
    int oneWayMs = 0;
    QObject context;
};

TEST_F(SlowNetwork, RepliesAreWaitedForAsLongAsTheNetworkTakes)
{
    peer.LastParam = 15;
    oneWayMs = 60;
    ASSERT_EQ(link.Open(), QString());
    ASSERT_TRUE(WaitUntil([this] { return !link.IsAskingForSize(); }));
    ASSERT_TRUE(link.TakeSize());
    int missed = 0;
    QObject::connect(&link, &DriveLink::Failed, [&missed] { ++missed; });
    const auto read = [this] {
        std::optional<ScanResult> result;
        const auto connection =
            QObject::connect(&link, &DriveLink::ScanFinished, [&](const ScanResult &scan) { result = scan; });
        link.StartScan(WholeScan::Reading);
        EXPECT_TRUE(PumpWhile([&] { return !result; }, QDeadlineTimer(40'000)));
        QObject::disconnect(connection);
        return result.value_or(ScanResult{.end = ScanResult::End::LinkLost});
    };
    const ScanResult first = read();
    EXPECT_EQ(first.end, ScanResult::End::Complete);
    EXPECT_TRUE(first.missing.empty());
    EXPECT_EQ(missed, 0);
    EXPECT_GT(link.Timings().replyTimeout, 2 * oneWayMs);
    // It grows longer than what was waited for so far: the next ones are waited for.
    oneWayMs = 160;
    const ScanResult second = read();
    EXPECT_EQ(second.end, ScanResult::End::Complete);
    EXPECT_TRUE(second.missing.empty());
    EXPECT_LT(missed, 3) << "three in a row end a link";
    EXPECT_GT(link.Timings().replyTimeout, 2 * oneWayMs);
    EXPECT_LE(link.Timings().replyTimeout, ReplyTime::LongestMs);
    for (int p = 0; p <= peer.LastParam; ++p)
        EXPECT_EQ(table.Value(p), peer.Values[p]) << p;
}

TEST(PortAddressTest, IsReadAsItIsWritten)
{
    for (const char *good : {"tcp://cabinet-12:4001", "rfc2217://10.0.0.7:1", "tcp://[fe80::1]:65535"}) {
        const auto address = PortAddress::Of(QString::fromLatin1(good));
        ASSERT_TRUE(address) << good;
        EXPECT_EQ(address->Text(), QString::fromLatin1(good));
    }
    for (const char *bad :
         {"tcp://host", "tcp://:4001", "tcp://host:0", "tcp://host:65536", "telnet://host:23",
          "tcp://user:word@host:1", "tcp://host:1/path", "tcp://ho st:1"})
        EXPECT_FALSE(PortAddress::WhyNot(QString::fromLatin1(bad)).isEmpty()) << bad;
    EXPECT_FALSE(PortAddress::IsMeant(QStringLiteral("/dev/ttyUSB0")));
}

} // namespace

} // namespace quorvik::testing
