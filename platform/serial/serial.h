// COM ports. Port n (1 to 64) is the device named by the environment variable
// R6T_COM<n> when it is set and not empty, else the fixed table: COM1-16 /dev/ttyS0-15,
// COM17-32 /dev/ttyUSB0-15, COM33-48 /dev/ttyACM0-15, COM49-64 /dev/rfcomm0-15.
// A port is opened exclusively (also against a second open from this program)
// and starts with empty queues. Every call is synchronous; a read or write
// gives up when the port's time-out (5 s until SetComTime) has run out since
// the call began, a read only once it has taken what the device holds by then.
// Results: 0 or a count on success, a negative error code otherwise; every
// code has a text. A device that goes away or hangs up gives RS232_PortLost
// on every later call but CloseCom.
#pragma once

enum {
    RS232_NoError = 0,
    RS232_UnknownSystemError = -1,
    RS232_InvalidPortNumber = -2,    // outside 1 to 64
    RS232_PortNotOpen = -3,
    RS232_CannotOpenPort = -6,       // no such device, or held by another program
    RS232_BadBaudRate = -9,
    RS232_BadParity = -10,
    RS232_BadDataBits = -11,
    RS232_BadStopBits = -12,
    RS232_BadQueueSize = -13,
    RS232_PortAlreadyOpen = -14,
    RS232_WriteFailed = -18,
    RS232_ReadFailed = -19,
    RS232_PortLost = -20,            // the device went away or hung up
    RS232_InvalidParameter = -21,    // negative count or time-out, no buffer, terminator outside 0-255
    RS232_Timeout = -99,             // the time-out expired before the read or write ended
};

// Line-error bits of GetComStat, reported since the last query.
enum {
    RS232_STAT_BREAK = 0x0010,
    RS232_STAT_FRAMING = 0x0020,
    RS232_STAT_OVERRUN = 0x0040,
    RS232_STAT_PARITY = 0x0080,
    RS232_STAT_INQ_OVERFLOW = 0x0100,
};

// Device path of port n, or "" when n is outside 1 to 64.
const char *ComPortDevice(int port);

// deviceName "" picks the port's device, another name is the device path to
// open; 9600 baud, 8N1, 512-byte queues, no handshake.
int OpenCom(int port, const char *deviceName);
// parity 0 none, 1 odd, 2 even; inputQueueSize bytes (0: 512) are held while
// nobody reads. When the input queue is full the handshake, if on, holds the
// sender off; without a handshake further bytes are lost and reported by
// GetComStat (RS232_STAT_INQ_OVERFLOW).
int OpenComConfig(int port, const char *deviceName, long baudRate, int parity, int dataBits,
                  int stopBits, int inputQueueSize, int outputQueueSize);
int CloseCom(int port);            // discards output held back by the handshake; 0 also after a loss
int SetComTime(int port, double timeoutSeconds);
int SetXMode(int port, int on);    // software handshake
int SetCTSMode(int port, int on);  // hardware handshake RTS/CTS
int ReturnRS232Err(void);          // code of the last serial call, 0 when it succeeded
const char *GetRS232ErrorString(int code);
int FlushInQ(int port);            // discards every byte waiting
int GetInQLen(int port);
int GetComStat(int port);          // line-error bits (RS232_STAT_*), 0 when clean

// Writes return the count handed to the line; on time-out fewer (the rest
// stays in the output queue) with RS232_Timeout as the last error.
int ComWrtByte(int port, int byte);                    // 1 on success; the low 8 bits are sent
int ComWrt(int port, const char *buffer, int count);   // bytes written
// Reads count bytes; returns the number read (fewer on time-out, with
// RS232_Timeout as the last error); the bytes read are in buffer either way.
int ComRd(int port, char *buffer, int count);
// Reads until the terminator (consumed, not stored), maxCount bytes or the
// time-out; returns the number of bytes stored. After maxCount bytes the
// rest, terminator included, stays queued. No other byte is special.
int ComRdTerm(int port, char *buffer, int maxCount, int terminationByte);
