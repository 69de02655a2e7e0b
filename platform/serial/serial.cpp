// COM ports on Qt SerialPort.
//
// Each open port has an I/O thread that owns its QSerialPort (blocking use)
// and fills the port's input queue in the background, as a driver would:
// the queue holds inputQueueSize bytes while nobody reads. When it is full
// and a handshake is on, the thread stops reading so that the kernel's flow
// control holds the sender off; without a handshake the excess is dropped and
// reported as an input-queue overflow. The calling thread blocks on the queue
// for reads and hands writes, flushes and the close to the I/O thread; a read
// at its deadline has the I/O thread take what the device holds before it
// reports a time-out.

#include "platform/serial/serial.h"
#include "platform/util/util_probe.h"

#include <QByteArray>
#include <QSerialPort>
#include <QString>
#include <QThread>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPortCount = 64;
constexpr int kDefaultQueueSize = 512;
constexpr double kDefaultTimeout = 5.0;
constexpr qint64 kDiscardChunk = 4096;

std::atomic<int> g_lastError{RS232_NoError};

int record(int code) {
    g_lastError.store(code < 0 ? code : RS232_NoError);
    return code;
}

// Fixed-capacity byte FIFO.
class ByteQueue {
public:
    void reset(size_t capacity) {
        data_.assign(capacity, 0);
        head_ = size_ = 0;
    }
    size_t size() const { return size_; }
    size_t room() const { return data_.size() - size_; }
    void clear() { head_ = size_ = 0; }

    size_t push(const char *bytes, size_t count) {
        count = std::min(count, room());
        for (size_t i = 0; i < count; ++i)
            data_[(head_ + size_ + i) % data_.size()] = bytes[i];
        size_ += count;
        return count;
    }
    size_t pop(char *out, size_t count) {
        count = std::min(count, size_);
        for (size_t i = 0; i < count; ++i)
            out[i] = data_[(head_ + i) % data_.size()];
        drop(count);
        return count;
    }
    void drop(size_t count) {
        count = std::min(count, size_);
        head_ = data_.empty() ? 0 : (head_ + count) % data_.size();
        size_ -= count;
    }
    // Offset of the first byte equal to b among the first limit bytes, or -1.
    long find(char b, size_t limit) const {
        limit = std::min(limit, size_);
        for (size_t i = 0; i < limit; ++i)
            if (data_[(head_ + i) % data_.size()] == b)
                return static_cast<long>(i);
        return -1;
    }

private:
    std::vector<char> data_;
    size_t head_ = 0;
    size_t size_ = 0;
};

struct Command {
    enum Kind { Write, FlushIn, Flow, Take, Close };
    explicit Command(Kind k, QByteArray bytes = QByteArray(), Clock::time_point until = Clock::time_point())
        : kind(k), data(std::move(bytes)), deadline(until) {}
    Kind kind;
    QByteArray data;
    Clock::time_point deadline;
    int status = 0;   // 0 or a negative code
    int count = 0;    // bytes written
    bool done = false;
};

struct Settings {
    std::string device;
    long baudRate = 9600;
    int parity = 0;
    int dataBits = 8;
    int stopBits = 1;
    int inputQueueSize = kDefaultQueueSize;
};

struct Port {
    Settings settings;
    std::atomic<double> timeout{kDefaultTimeout};   // of the calls made from then on
    QThread *thread = nullptr;
    int wakeFd = -1;
    int fd = -1;                        // the device, valid until the close

    std::mutex mutex;                   // guards everything below
    std::condition_variable changed;
    ByteQueue in;
    size_t heldByQt = 0;                // read from the device, not yet queued
    bool starved = false;               // the I/O thread waits for room
    bool lost = false;
    bool overflow = false;
    bool xmode = false;
    bool cts = false;
    std::deque<Command *> commands;
    bool haveCounts = false;
    serial_icounter_struct counts{};

    void wake() const {
        const uint64_t one = 1;
        ssize_t r = ::write(wakeFd, &one, sizeof one);
        (void)r;
    }
};

std::mutex &tableMutex() {
    static std::mutex *m = new std::mutex;
    return *m;
}

// Open ports by number. Never destroyed: ports left open at exit are closed by
// the system with the process, their threads end with it.
std::array<Port *, kPortCount + 1> &table() {
    static auto *t = new std::array<Port *, kPortCount + 1>{};
    return *t;
}

bool validPort(int port) { return port >= 1 && port <= kPortCount; }

Port *openPort(int port) {
    std::lock_guard<std::mutex> lock(tableMutex());
    return validPort(port) ? table()[port] : nullptr;
}

// Code for a read on port: 0 when it is open. A port whose line is lost
// still gives what it received before; the read reports the loss once the
// queue cannot serve it.
int readState(int port, Port **out) {
    if (!validPort(port))
        return RS232_InvalidPortNumber;
    Port *p = openPort(port);
    if (!p)
        return RS232_PortNotOpen;
    *out = p;
    return RS232_NoError;
}

// Code for any other call on port: 0 when it is open and its line not lost.
int portState(int port, Port **out) {
    const int code = readState(port, out);
    if (code != RS232_NoError)
        return code;
    std::lock_guard<std::mutex> lock((*out)->mutex);
    return (*out)->lost ? RS232_PortLost : RS232_NoError;
}

Clock::time_point deadlineAfter(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

int runCommand(Port *p, Command &c) {
    std::unique_lock<std::mutex> lock(p->mutex);
    p->commands.push_back(&c);
    p->wake();
    p->changed.wait(lock, [&] { return c.done; });
    return c.status;
}

bool hungUp(int fd) {
    pollfd pfd{fd, 0, 0};
    return ::poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL));
}

int milliseconds(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1 << 30));
}

// Runs on the port's I/O thread.
class PortWorker {
public:
    PortWorker(Port *p) : p_(p) {}

    int open() {
        const Settings &s = p_->settings;
        sp_.setPortName(QString::fromLocal8Bit(s.device.c_str()));
        if (!sp_.open(QIODevice::ReadWrite))
            return RS232_CannotOpenPort;
        if (::flock(sp_.handle(), LOCK_EX | LOCK_NB) != 0) {
            sp_.close();
            return RS232_CannotOpenPort;
        }
        int code = configure(s);
        if (code != RS232_NoError) {
            sp_.close();
            return code;
        }
        sp_.clear(QSerialPort::AllDirections);
        p_->fd = sp_.handle();
        serial_icounter_struct counts{};
        std::lock_guard<std::mutex> lock(p_->mutex);
        p_->in.reset(static_cast<size_t>(s.inputQueueSize));
        p_->haveCounts = ::ioctl(p_->fd, TIOCGICOUNT, &counts) == 0;
        p_->counts = counts;
        return RS232_NoError;
    }

    void run() {
        for (;;) {
            Command *c = nullptr;
            {
                std::lock_guard<std::mutex> lock(p_->mutex);
                if (!p_->commands.empty()) {
                    c = p_->commands.front();
                    p_->commands.pop_front();
                }
            }
            if (c) {
                execute(*c);
                bool closing = c->kind == Command::Close;
                {
                    std::lock_guard<std::mutex> lock(p_->mutex);
                    c->done = true;
                }
                p_->changed.notify_all();
                if (closing)
                    return;
                continue;
            }
            bool lost;
            bool wantRead;
            {
                std::lock_guard<std::mutex> lock(p_->mutex);
                lost = p_->lost;
                wantRead = !flowControl() || (p_->in.room() > 0 && p_->heldByQt == 0);
                p_->starved = !wantRead;
            }
            pollfd fds[2] = {{p_->wakeFd, POLLIN, 0}, {p_->fd, 0, 0}};
            if (wantRead)
                fds[1].events |= POLLIN;
            if (sp_.bytesToWrite() > 0)
                fds[1].events |= POLLOUT;
            int n = ::poll(fds, lost ? 1 : 2, -1);
            if (n < 0)
                continue;
            if (fds[0].revents & POLLIN) {
                uint64_t count;
                ssize_t r = ::read(p_->wakeFd, &count, sizeof count);
                (void)r;
                if (!lost)
                    pump();
            }
            if (lost)
                continue;
            if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) {
                markLost();
                continue;
            }
            if (fds[1].revents & POLLIN)
                pump();
            if (fds[1].revents & POLLOUT)
                sp_.flush();
        }
    }

private:
    bool flowControl() const { return p_->xmode || p_->cts; }

    int configure(const Settings &s) {
        if (!sp_.setBaudRate(static_cast<qint32>(s.baudRate)))
            return RS232_BadBaudRate;
        static const QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                        QSerialPort::EvenParity};
        if (!sp_.setParity(parities[s.parity]))
            return RS232_BadParity;
        if (!sp_.setDataBits(static_cast<QSerialPort::DataBits>(s.dataBits)))
            return RS232_BadDataBits;
        if (!sp_.setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop))
            return RS232_BadStopBits;
        if (!sp_.setFlowControl(QSerialPort::NoFlowControl))
            return RS232_UnknownSystemError;
        return RS232_NoError;
    }

    void markLost() {
        {
            std::lock_guard<std::mutex> lock(p_->mutex);
            p_->lost = true;
        }
        p_->changed.notify_all();
    }

    // Moves what Qt has read into the queue; without a handshake what does not
    // fit is dropped and flagged.
    void moveFromQt() {
        qint64 available = sp_.bytesAvailable();
        if (available <= 0)
            return;
        size_t room;
        {
            std::lock_guard<std::mutex> lock(p_->mutex);
            room = p_->in.room();
        }
        qint64 take = std::min<qint64>(available, static_cast<qint64>(room));
        QByteArray bytes = sp_.read(take);
        bool dropped = false;
        if (!flowControl() && sp_.bytesAvailable() > 0) {
            sp_.readAll();
            dropped = true;
        }
        {
            std::lock_guard<std::mutex> lock(p_->mutex);
            p_->in.push(bytes.constData(), static_cast<size_t>(bytes.size()));
            p_->heldByQt = static_cast<size_t>(sp_.bytesAvailable());
            if (dropped)
                p_->overflow = true;
        }
        p_->changed.notify_all();
    }

    // Takes what the device has, as far as the queue (or its policy) allows.
    void pump() {
        moveFromQt();
        for (int rounds = 0; rounds < 64; ++rounds) {
            size_t room;
            {
                std::lock_guard<std::mutex> lock(p_->mutex);
                room = p_->in.room();
            }
            if (room == 0 && flowControl())
                return;
            sp_.setReadBufferSize(room > 0 ? static_cast<qint64>(room) : kDiscardChunk);
            sp_.clearError();
            if (!sp_.waitForReadyRead(0)) {
                if (hungUp(p_->fd))
                    markLost();
                return;
            }
            moveFromQt();
        }
    }

    void execute(Command &c) {
        bool lost;
        {
            std::lock_guard<std::mutex> lock(p_->mutex);
            lost = p_->lost;
        }
        switch (c.kind) {
        case Command::Write:
            c.status = lost ? RS232_PortLost : write(c);
            break;
        case Command::FlushIn: {
            if (!lost)
                sp_.clear(QSerialPort::Input);
            std::lock_guard<std::mutex> lock(p_->mutex);
            p_->in.clear();
            p_->heldByQt = 0;
            c.status = lost ? RS232_PortLost : RS232_NoError;
            break;
        }
        case Command::Flow:
            c.status = lost ? RS232_PortLost : applyFlowControl();
            break;
        case Command::Take:
            if (!lost)
                pump();
            c.status = RS232_NoError;
            break;
        case Command::Close:
            // Output held back by the handshake is discarded, not waited for:
            // the queues are emptied, and with the handshake off what is left
            // in the chip goes out at once instead of delaying the close.
            if (!lost) {
                sp_.clear(QSerialPort::Output);
                sp_.setFlowControl(QSerialPort::NoFlowControl);
            }
            sp_.close();
            c.status = RS232_NoError;
            break;
        }
    }

    int applyFlowControl() {
        bool x, h;
        {
            std::lock_guard<std::mutex> lock(p_->mutex);
            x = p_->xmode;
            h = p_->cts;
        }
        QSerialPort::FlowControl mode =
            h ? QSerialPort::HardwareControl : (x ? QSerialPort::SoftwareControl : QSerialPort::NoFlowControl);
        if (!sp_.setFlowControl(mode))
            return RS232_UnknownSystemError;
        if (x && h) {
            termios tio;
            if (::tcgetattr(p_->fd, &tio) != 0)
                return RS232_UnknownSystemError;
            tio.c_iflag |= IXON | IXOFF;
            if (::tcsetattr(p_->fd, TCSANOW, &tio) != 0)
                return RS232_UnknownSystemError;
        }
        pump();
        return RS232_NoError;
    }

    // Hands the bytes to the driver before the deadline; what is left stays in
    // the output queue. c.count := this call's bytes handed over.
    int write(Command &c) {
        const qint64 count = c.data.size();
        sp_.clearError();
        // While writing, Qt may read incoming bytes; let it take them all and
        // queue them afterwards, so that a full queue cannot stall the write.
        sp_.setReadBufferSize(0);
        if (sp_.write(c.data) != count)
            return RS232_WriteFailed;
        int code = RS232_NoError;
        // The line is offered the bytes at least once, even when the deadline
        // passed before this thread got to the command.
        bool offered = false;
        while (sp_.bytesToWrite() > 0) {
            int ms = milliseconds(c.deadline);
            if (ms == 0 && offered) {
                code = RS232_Timeout;
                break;
            }
            offered = true;
            if (!sp_.waitForBytesWritten(ms)) {
                if (hungUp(p_->fd)) {
                    markLost();
                    code = RS232_PortLost;
                    break;
                }
                if (sp_.error() == QSerialPort::WriteError || sp_.error() == QSerialPort::ResourceError) {
                    code = RS232_WriteFailed;
                    break;
                }
                sp_.clearError();
            }
        }
        moveFromQt();
        // Older bytes leave first: those of this call still queued are the last.
        c.count = static_cast<int>(std::max<qint64>(0, count - sp_.bytesToWrite()));
        return code;
    }

    Port *p_;
    QSerialPort sp_;
};

std::string devicePath(int port) {
    std::string name = "R6T_COM" + std::to_string(port);
    const char *env = std::getenv(name.c_str());
    if (env && *env)
        return env;
    static const char *const families[] = {"/dev/ttyS", "/dev/ttyUSB", "/dev/ttyACM", "/dev/rfcomm"};
    return families[(port - 1) / 16] + std::to_string((port - 1) % 16);
}

int checkSettings(long baudRate, int parity, int dataBits, int stopBits, int inputQueueSize,
                  int outputQueueSize) {
    if (baudRate <= 0 || baudRate > 4000000)
        return RS232_BadBaudRate;
    if (parity < 0 || parity > 2)
        return RS232_BadParity;
    if (dataBits < 5 || dataBits > 8)
        return RS232_BadDataBits;
    if (stopBits != 1 && stopBits != 2)
        return RS232_BadStopBits;
    if (inputQueueSize < 0 || outputQueueSize < 0)
        return RS232_BadQueueSize;
    return RS232_NoError;
}

}  // namespace

const char *ComPortDevice(int port) {
    static std::array<std::string, kPortCount + 1> *paths = new std::array<std::string, kPortCount + 1>;
    if (!validPort(port))
        return "";
    std::lock_guard<std::mutex> lock(tableMutex());
    (*paths)[port] = devicePath(port);
    return (*paths)[port].c_str();
}

int OpenCom(int port, const char *deviceName) {
    return OpenComConfig(port, deviceName, 9600, 0, 8, 1, kDefaultQueueSize, kDefaultQueueSize);
}

int OpenComConfig(int port, const char *deviceName, long baudRate, int parity, int dataBits,
                  int stopBits, int inputQueueSize, int outputQueueSize) {
    if (!validPort(port))
        return record(RS232_InvalidPortNumber);
    int code = checkSettings(baudRate, parity, dataBits, stopBits, inputQueueSize, outputQueueSize);
    if (code != RS232_NoError)
        return record(code);
    if (openPort(port))
        return record(RS232_PortAlreadyOpen);

    Settings s;
    s.device = deviceName && *deviceName ? std::string(deviceName) : std::string(ComPortDevice(port));
    s.baudRate = baudRate;
    s.parity = parity;
    s.dataBits = dataBits;
    s.stopBits = stopBits;
    s.inputQueueSize = inputQueueSize > 0 ? inputQueueSize : kDefaultQueueSize;

    // An absent device fails at once, without starting a thread.
    struct stat st;
    if (::stat(s.device.c_str(), &st) != 0 || !S_ISCHR(st.st_mode))
        return record(RS232_CannotOpenPort);

    auto p = std::make_unique<Port>();
    p->settings = s;
    p->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (p->wakeFd < 0)
        return record(RS232_UnknownSystemError);

    std::promise<int> opened;
    std::future<int> result = opened.get_future();
    Port *raw = p.get();
    p->thread = QThread::create([raw, &opened] {
        PortWorker worker(raw);
        int code = worker.open();
        opened.set_value(code);
        if (code == RS232_NoError)
            worker.run();
    });
    p->thread->start();
    code = result.get();
    if (code != RS232_NoError) {
        p->thread->wait();
        delete p->thread;
        ::close(p->wakeFd);
        return record(code);
    }
    {
        std::lock_guard<std::mutex> lock(tableMutex());
        if (table()[port]) {
            // Opened meanwhile from another thread: keep that one.
            Command c{Command::Close};
            runCommand(raw, c);
            raw->thread->wait();
            delete raw->thread;
            ::close(raw->wakeFd);
            return record(RS232_PortAlreadyOpen);
        }
        table()[port] = p.release();
    }
    return record(RS232_NoError);
}

int CloseCom(int port) {
    if (!validPort(port))
        return record(RS232_InvalidPortNumber);
    Port *p;
    {
        std::lock_guard<std::mutex> lock(tableMutex());
        p = table()[port];
        table()[port] = nullptr;
    }
    if (!p)
        return record(RS232_PortNotOpen);
    Command c{Command::Close};
    runCommand(p, c);
    p->thread->wait();
    delete p->thread;
    ::close(p->wakeFd);
    delete p;
    return record(RS232_NoError);
}

int SetComTime(int port, double timeoutSeconds) {
    Port *p = nullptr;
    int code = portState(port, &p);
    if (code != RS232_NoError)
        return record(code);
    if (!(timeoutSeconds >= 0.0) || timeoutSeconds > 1e6)
        return record(RS232_InvalidParameter);
    p->timeout = timeoutSeconds;
    return record(RS232_NoError);
}

static int setFlow(int port, bool software, int on) {
    Port *p = nullptr;
    int code = portState(port, &p);
    if (code != RS232_NoError)
        return record(code);
    {
        std::lock_guard<std::mutex> lock(p->mutex);
        (software ? p->xmode : p->cts) = on != 0;
    }
    Command c{Command::Flow};
    return record(runCommand(p, c));
}

int SetXMode(int port, int on) { return setFlow(port, true, on); }
int SetCTSMode(int port, int on) { return setFlow(port, false, on); }

int ReturnRS232Err(void) { return g_lastError.load(); }

const char *GetRS232ErrorString(int code) {
    switch (code) {
    case RS232_NoError: return "Aucune erreur.";
    case RS232_UnknownSystemError: return "Erreur système inconnue sur le port série.";
    case RS232_InvalidPortNumber: return "Numéro de port invalide (de 1 à 64).";
    case RS232_PortNotOpen: return "Le port série n'est pas ouvert.";
    case RS232_CannotOpenPort: return "Impossible d'ouvrir le port série : périphérique absent ou déjà utilisé.";
    case RS232_BadBaudRate: return "Vitesse de transmission non valide.";
    case RS232_BadParity: return "Parité non valide.";
    case RS232_BadDataBits: return "Nombre de bits de données non valide.";
    case RS232_BadStopBits: return "Nombre de bits de stop non valide.";
    case RS232_BadQueueSize: return "Taille de file d'attente non valide.";
    case RS232_PortAlreadyOpen: return "Le port série est déjà ouvert.";
    case RS232_WriteFailed: return "Erreur d'écriture sur le port série.";
    case RS232_ReadFailed: return "Erreur de lecture sur le port série.";
    case RS232_PortLost: return "Liaison perdue : le périphérique a été retiré ou a raccroché.";
    case RS232_InvalidParameter: return "Paramètre non valide pour le port série.";
    case RS232_Timeout: return "Délai d'attente dépassé sur le port série.";
    default: return "Erreur de communication inconnue.";
    }
}

int FlushInQ(int port) {
    Port *p = nullptr;
    int code = portState(port, &p);
    if (code != RS232_NoError)
        return record(code);
    Command c{Command::FlushIn};
    return record(runCommand(p, c));
}

int GetInQLen(int port) {
    Port *p = nullptr;
    int code = portState(port, &p);
    if (code != RS232_NoError)
        return record(code);
    std::lock_guard<std::mutex> lock(p->mutex);
    record(RS232_NoError);
    return static_cast<int>(p->in.size() + p->heldByQt);
}

int GetComStat(int port) {
    Port *p = nullptr;
    int code = portState(port, &p);
    if (code != RS232_NoError)
        return record(code);
    std::lock_guard<std::mutex> lock(p->mutex);
    int bits = 0;
    if (p->overflow)
        bits |= RS232_STAT_INQ_OVERFLOW;
    p->overflow = false;
    serial_icounter_struct now{};
    if (p->haveCounts && ::ioctl(p->fd, TIOCGICOUNT, &now) == 0) {
        if (now.brk != p->counts.brk)
            bits |= RS232_STAT_BREAK;
        if (now.frame != p->counts.frame)
            bits |= RS232_STAT_FRAMING;
        if (now.overrun != p->counts.overrun)
            bits |= RS232_STAT_OVERRUN;
        if (now.parity != p->counts.parity)
            bits |= RS232_STAT_PARITY;
        if (now.buf_overrun != p->counts.buf_overrun)
            bits |= RS232_STAT_INQ_OVERFLOW;
        p->counts = now;
    }
    record(RS232_NoError);
    return bits;
}

int ComWrtByte(int port, int byte) {
    char b = static_cast<char>(byte & 0xFF);
    int n = ComWrt(port, &b, 1);
    return n;
}

int ComWrt(int port, const char *buffer, int count) {
    Port *p = nullptr;
    int code = portState(port, &p);
    if (code != RS232_NoError)
        return record(code);
    if (count < 0 || (count > 0 && !buffer))
        return record(RS232_InvalidParameter);
    if (count == 0)
        return record(RS232_NoError);
    Command c{Command::Write, QByteArray(buffer, count), deadlineAfter(p->timeout)};
    int status = runCommand(p, c);
    if (status == RS232_Timeout) {
        // What was not handed over yet stays queued and goes out later.
        r6tutil::probe::noteWrite(port, buffer, count);
        r6tutil::probe::noteTimeOut(port, p->timeout);
        record(RS232_Timeout);
        return c.count;
    }
    if (status != RS232_NoError)
        return record(status);
    r6tutil::probe::noteWrite(port, buffer, count);
    record(RS232_NoError);
    return c.count;
}

namespace {

// Waits for the queue to change, up to the deadline. Called with the lock held.
bool waitForBytes(Port *p, std::unique_lock<std::mutex> &lock, Clock::time_point deadline, size_t have) {
    return p->changed.wait_until(lock, deadline, [&] { return p->lost || p->in.size() > have; });
}

void afterTaking(Port *p) {
    if (p->starved || p->heldByQt > 0) {
        p->starved = false;
        p->wake();
    }
}

// A read whose deadline has passed first has the I/O thread take what the
// device holds: bytes that arrived in time are not left unread because that
// thread did not run before the deadline (a busy machine holds it off). Once
// per read; false when it was done already. Called with the lock held.
bool takeBeforeTimeOut(Port *p, std::unique_lock<std::mutex> &lock, bool &taken) {
    if (taken)
        return false;
    taken = true;
    lock.unlock();
    Command c{Command::Take};
    runCommand(p, c);
    lock.lock();
    return true;
}

// Reads up to max bytes, or up to the terminator when term is one (0 to 255:
// consumed, not stored; once max bytes are stored the rest, terminator
// included, stays queued), within the port's time-out. Returns the number of
// bytes stored, with the error recorded.
int readBytes(int port, Port *p, char *buffer, size_t max, int term) {
    const auto deadline = deadlineAfter(p->timeout);
    std::unique_lock<std::mutex> lock(p->mutex);
    size_t got = 0;
    bool taken = false;
    for (;;) {
        const long at = term >= 0 ? p->in.find(static_cast<char>(term), max - got) : -1;
        if (at >= 0) {
            got += p->in.pop(buffer + got, static_cast<size_t>(at));
            p->in.drop(1);
            afterTaking(p);
            break;
        }
        size_t n = p->in.pop(buffer + got, max - got);
        got += n;
        if (n > 0)
            afterTaking(p);
        if (got == max)
            break;
        if (p->lost)
            return record(RS232_PortLost);
        if (!waitForBytes(p, lock, deadline, 0) && !takeBeforeTimeOut(p, lock, taken)) {
            r6tutil::probe::noteTimeOut(port, p->timeout);
            record(RS232_Timeout);
            return static_cast<int>(got);
        }
    }
    record(RS232_NoError);
    return static_cast<int>(got);
}

}  // namespace

int ComRd(int port, char *buffer, int count) {
    Port *p = nullptr;
    int code = readState(port, &p);
    if (code != RS232_NoError)
        return record(code);
    if (count < 0 || (count > 0 && !buffer))
        return record(RS232_InvalidParameter);
    return readBytes(port, p, buffer, static_cast<size_t>(count), -1);
}

int ComRdTerm(int port, char *buffer, int maxCount, int terminationByte) {
    Port *p = nullptr;
    int code = readState(port, &p);
    if (code != RS232_NoError)
        return record(code);
    if (maxCount < 0 || (maxCount > 0 && !buffer) || terminationByte < 0 || terminationByte > 255)
        return record(RS232_InvalidParameter);
    return readBytes(port, p, buffer, static_cast<size_t>(maxCount), terminationByte);
}
