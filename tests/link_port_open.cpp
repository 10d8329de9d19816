// Opening and configuring the COM port, against the simulated instrument on
// COM4, and the messages of ports that cannot be had.
#include "link_transaction_helpers.h"
#include "msgbox_watcher.h"
#include "sim_control.h"

#include <chrono>
#include <string>

using namespace std::chrono_literals;
using namespace linktest;
using vkdtest::MessageBoxWatcher;
using vkdtest::SimControl;

namespace {

// Must name the same port as the Network().port set in SetUp, or the faults would be set on
// another simulator than the one being read.
const unsigned short kControlPort = vkdtest::SimControlPort(4);

class PortOpen : public LinkTest {
protected:
    // Chooses the port but does not open it, because the tests need their own settings in place
    // before opening.
    void SetUp() override
    {
        LinkTest::SetUp();
        Network().port = 4;
    }
};

// The mode before and the mode expected are kept apart so that a mode that was set can be told
// from one that was merely left alone.
struct ConverterCase {
    const char* name;
    int converter;
    int modeBefore;
    int expectedMode;
    DWORD expectedMask;
};

// The automatic converter turns mode 1 into 0 with no events, the QL5 turns 0 into 1 with
// EV_TXEMPTY. The unknown number 7 leaves the 1 in place, and the event mask follows that mode.
TEST_F(PortOpen, OpensWithTheFixedLineSettingsAndTheConvertersEventMask)
{
    const ConverterCase cases[] = {
        {"automatic", AutoConverter, 1, 0, 0},
        {"QL5", Ql5Converter, 0, 1, EV_TXEMPTY},
        {"unknown converter keeps the mode", 7, 1, 1, EV_TXEMPTY},
    };
    for (const ConverterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Bound by reference, because opening writes the fixed values back into the shared
        // settings. Parity 2, 7 data bits and stop code 2 must come back as 0, 8 and 0, the codes
        // for no parity and one stop bit.
        NetworkSettings& net = Network();
        net.converter = c.converter;
        net.parity = 2;
        net.dataBits = 7;
        net.stopBits = 2;
        PortConverterMode = c.modeBefore;

        ASSERT_EQ(OpenConfiguredPort(), 1);
        EXPECT_EQ(net.parity, 0);
        EXPECT_EQ(net.dataBits, 8);
        EXPECT_EQ(net.stopBits, 0);
        EXPECT_EQ(PortConverterMode, c.expectedMode);

        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        ASSERT_TRUE(GetCommState(ComPortHandle, &dcb));
        EXPECT_EQ(dcb.BaudRate, 9600u);
        EXPECT_EQ(dcb.ByteSize, 8);
        EXPECT_EQ(dcb.Parity, NOPARITY);
        EXPECT_EQ(dcb.StopBits, ONESTOPBIT);
        EXPECT_FALSE(dcb.fOutxCtsFlow);
        EXPECT_FALSE(dcb.fOutxDsrFlow);
        EXPECT_FALSE(dcb.fOutX);
        EXPECT_FALSE(dcb.fInX);
        // DTR and RTS control are not checked here: Wine reports both
        // enabled on a line without modem signals, whatever was set.

        COMMTIMEOUTS timeouts{};
        ASSERT_TRUE(GetCommTimeouts(ComPortHandle, &timeouts));
        // With the multipliers at 0 the limit does not grow with the length: a read of 5 bytes
        // ends after 0 * 5 + 330 = 330 ms.
        EXPECT_EQ(timeouts.ReadTotalTimeoutConstant, 330u);
        EXPECT_EQ(timeouts.WriteTotalTimeoutConstant, 330u);
        EXPECT_EQ(timeouts.ReadIntervalTimeout, 0u);
        EXPECT_EQ(timeouts.ReadTotalTimeoutMultiplier, 0u);
        EXPECT_EQ(timeouts.WriteTotalTimeoutMultiplier, 0u);

        // Starts from a value that no row expects, so a mask of 0 is known to come from the port.
        DWORD mask = 0xFFFF;
        ASSERT_TRUE(GetCommMask(ComPortHandle, &mask));
        EXPECT_EQ(mask, c.expectedMask);
    }
}

// A port held by another handle ("  Порт COM%lu занят.  ", error 5) cannot
// be shown here: Wine opens a serial device twice without a sharing error.
TEST_F(PortOpen, AbsentPortsAreNamedInTheBox)
{
    MessageBoxWatcher watcher;
    const struct {
        int port;
        const char* text;
    } absent[] = {{92, "  Порт COM92 не обнаружен.  "}, {93, "  Порт COM93 не обнаружен.  "}};
    // Two numbers show that the text is built from the setting. The index also picks the box, as
    // the watcher keeps the first one.
    for (size_t i = 0; i < 2; ++i) {
        Network().port = absent[i].port;
        EXPECT_EQ(OpenConfiguredPort(), ERROR_FILE_NOT_FOUND);
        const auto box = watcher.WaitForBox(i, 5s);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->caption, "VKD752  Ошибка порта");
        EXPECT_EQ(box->text, absent[i].text);
        // A failed open must leave no handle behind that later reads or writes could use.
        EXPECT_EQ(ComPortHandle, nullptr);
    }

    // Reopening after a transport failure is silent about it.
    EXPECT_EQ(ReopenComPort(), 0);
    EXPECT_EQ(watcher.Count(), 2u);
}

// While ParentLinkMode is set, reopening returns 0 and keeps the handle, so here 0 does not mean
// that the port was lost. With the mode cleared the port is opened again and 1 is returned.
TEST_F(PortOpen, ReopenLeavesThePortOfAnOptionRunAlone)
{
    ASSERT_EQ(OpenConfiguredPort(), 1);
    HANDLE opened = ComPortHandle;
    ::Run.ParentLinkMode = 1;
    EXPECT_EQ(ReopenComPort(), 0);
    EXPECT_EQ(ComPortHandle, opened);
    EXPECT_NE(GetFileType(opened), static_cast<DWORD>(FILE_TYPE_UNKNOWN)) << "still open";

    ::Run.ParentLinkMode = 0;
    Network().baudRate = 2400;
    EXPECT_EQ(ReopenComPort(), 1);
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    ASSERT_TRUE(GetCommState(ComPortHandle, &dcb));
    EXPECT_EQ(dcb.BaudRate, 2400u) << "a new baud rate takes effect";
}

// A time-out is a successful read of 0 bytes, so callers have to look at the count and not just
// the result. The count starts at 99 to show that it is written.
TEST_F(PortOpen, ReadWithoutAnswerSucceedsEmptyAfterTheTimeOut)
{
    SimControl sim(kControlPort);
    sim.Fault("silent");
    ASSERT_EQ(OpenConfiguredPort(), 1);
    char buffer[8];
    DWORD got = 99;
    const ULONGLONG start = GetTickCount64();
    EXPECT_TRUE(ReadComPort(ComPortHandle, buffer, 5, &got));
    EXPECT_EQ(got, 0u);
    // The bound is 300 and not 330 because the tick count advances in coarse steps and can make
    // the wait look shorter.
    EXPECT_GE(GetTickCount64() - start, 300u) << "the 330 ms total time-out";
    sim.Fault("clear");
}

// Uses the QL5 converter because its event mask includes EV_TXEMPTY; with the automatic
// converter's mask of 0 there would be no event to end the wait.
TEST_F(PortOpen, TransmitterEmptyWaitEndsAfterAWrite)
{
    Network().converter = Ql5Converter;
    ASSERT_EQ(OpenConfiguredPort(), 1);
    // Repeated, because some drivers wake the wait with an empty mask.
    for (int i = 0; i < 50; ++i) {
        DWORD written = 0;
        ASSERT_TRUE(WriteComPort(ComPortHandle, "\r", 1, &written));
        // One character takes about 1 ms at 9600 baud, so a second is far more than needed and
        // exceeding it means that the wait hung.
        const ULONGLONG start = GetTickCount64();
        WaitComTransmitterEmpty(ComPortHandle);
        EXPECT_LT(GetTickCount64() - start, 1000u);
    }
}

}  // namespace
