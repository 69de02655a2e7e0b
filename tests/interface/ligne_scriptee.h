// A scripted peer on a pseudo-terminal, for the byte-exact replies that the
// simulated unit does not make (malformed lines and frames, odd bytes): it
// answers given bytes with given replies and sends what the test asks, when
// it asks.
#pragma once

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace aides {

class LigneScriptee {
public:
    LigneScriptee() = default;
    ~LigneScriptee() { fermer(); }
    LigneScriptee(const LigneScriptee &) = delete;
    LigneScriptee &operator=(const LigneScriptee &) = delete;

    bool ouvrir() {
        maitre_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (maitre_ < 0)
            return false;
        char nom[128];
        if (::grantpt(maitre_) != 0 || ::unlockpt(maitre_) != 0 ||
            ::ptsname_r(maitre_, nom, sizeof nom) != 0)
            return false;
        chemin_ = nom;
        // Our own slave descriptor keeps the line up and raw between opens.
        esclave_ = ::open(nom, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (esclave_ < 0)
            return false;
        termios tio;
        if (::tcgetattr(esclave_, &tio) == 0) {
            ::cfmakeraw(&tio);
            tio.c_cflag |= CLOCAL | CREAD;
            ::tcsetattr(esclave_, TCSANOW, &tio);
        }
        ::fcntl(maitre_, F_SETFL, ::fcntl(maitre_, F_GETFL) | O_NONBLOCK);
        if (::pipe2(reveil_, O_CLOEXEC | O_NONBLOCK) != 0)
            return false;
        actif_ = true;
        fil_ = std::thread([this] { servir(); });
        return true;
    }

    const std::string &chemin() const { return chemin_; }

    // Each time `octet` arrives, `reponse` is sent.
    void surOctet(char octet, const std::string &reponse) {
        std::lock_guard<std::mutex> l(m_);
        reponses_[octet] = reponse;
    }

    // Each time `octet` arrives, `action` runs on the peer's thread before the
    // reply is sent: a program that waits for that reply does nothing
    // meanwhile, so the action may look at its windows.
    void avantReponse(char octet, std::function<void()> action) {
        std::lock_guard<std::mutex> l(m_);
        actions_[octet] = std::move(action);
    }

    // Sends now; returns once every byte is in the line.
    bool envoyer(const std::string &octets) {
        size_t fait = 0;
        while (fait < octets.size()) {
            ssize_t w = ::write(maitre_, octets.data() + fait, octets.size() - fait);
            if (w > 0) {
                fait += size_t(w);
                continue;
            }
            if (w < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            pollfd p{maitre_, POLLOUT, 0};
            if (::poll(&p, 1, 5000) <= 0)
                return false;
        }
        return true;
    }

    std::string recu() const {
        std::lock_guard<std::mutex> l(m_);
        return recu_;
    }
    void effacerRecu() {
        std::lock_guard<std::mutex> l(m_);
        recu_.clear();
    }

    // Closes the line as a unit that hangs up.
    void raccrocher() { fermer(); }

private:
    void servir() {
        char buf[4096];
        while (actif_) {
            pollfd p[2] = {{reveil_[0], POLLIN, 0}, {maitre_, POLLIN, 0}};
            if (::poll(p, 2, -1) < 0 && errno != EINTR)
                break;
            if (!actif_)
                break;
            if (!(p[1].revents & POLLIN))
                continue;
            ssize_t n = ::read(maitre_, buf, sizeof buf);
            for (ssize_t i = 0; i < n; ++i) {
                std::string aEnvoyer;
                std::function<void()> action;
                {
                    std::lock_guard<std::mutex> l(m_);
                    recu_.push_back(buf[i]);
                    auto it = reponses_.find(buf[i]);
                    if (it != reponses_.end())
                        aEnvoyer = it->second;
                    auto a = actions_.find(buf[i]);
                    if (a != actions_.end())
                        action = a->second;
                }
                if (action)
                    action();
                if (!aEnvoyer.empty())
                    envoyer(aEnvoyer);
            }
        }
    }

    void fermer() {
        if (fil_.joinable()) {
            actif_ = false;
            char un = 1;
            ssize_t r = ::write(reveil_[1], &un, 1);
            (void)r;
            fil_.join();
        }
        for (int *fd : {&maitre_, &esclave_, &reveil_[0], &reveil_[1]}) {
            if (*fd >= 0)
                ::close(*fd);
            *fd = -1;
        }
    }

    int maitre_ = -1;
    int esclave_ = -1;
    int reveil_[2] = {-1, -1};
    std::string chemin_;
    std::thread fil_;
    std::atomic<bool> actif_{false};
    mutable std::mutex m_;
    std::map<char, std::string> reponses_;
    std::map<char, std::function<void()>> actions_;
    std::string recu_;
};

}  // namespace aides
