// Helpers shared by the interface tests.
#pragma once

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace aides {

// A fresh directory under /tmp, removed with its files.
class DossierTemp {
public:
    DossierTemp() {
        char modele[] = "/tmp/r6t-test-XXXXXX";
        const char *d = mkdtemp(modele);
        chemin_ = d != nullptr ? d : "";
    }
    ~DossierTemp() { vider(chemin_, true); }
    DossierTemp(const DossierTemp &) = delete;
    DossierTemp &operator=(const DossierTemp &) = delete;

    const std::string &chemin() const { return chemin_; }
    std::string fichier(const std::string &nom) const { return chemin_ + "/" + nom; }
    // Names in the directory, sorted.
    std::vector<std::string> noms() const {
        std::vector<std::string> r;
        if (DIR *d = opendir(chemin_.c_str())) {
            while (dirent *e = readdir(d))
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                    r.push_back(e->d_name);
            closedir(d);
        }
        std::sort(r.begin(), r.end());
        return r;
    }

private:
    static void vider(const std::string &dir, bool lui) {
        if (dir.empty())
            return;
        if (DIR *d = opendir(dir.c_str())) {
            while (dirent *e = readdir(d)) {
                if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
                    continue;
                std::string p = dir + "/" + e->d_name;
                struct stat st;
                if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                    vider(p, true);
                else
                    unlink(p.c_str());
            }
            closedir(d);
        }
        if (lui)
            rmdir(dir.c_str());
    }
    std::string chemin_;
};

inline std::vector<uint8_t> lireFichier(const std::string &path) {
    std::vector<uint8_t> r;
    if (FILE *f = std::fopen(path.c_str(), "rb")) {
        uint8_t buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            r.insert(r.end(), buf, buf + n);
        std::fclose(f);
    }
    return r;
}

inline bool ecrireFichier(const std::string &path, const std::vector<uint8_t> &data) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

// Sets the numeric locale of the process for the scope, as a desktop
// session would.
class LocaleNumerique {
public:
    explicit LocaleNumerique(const char *nom) {
        const char *avant = std::setlocale(LC_NUMERIC, nullptr);
        avant_ = avant != nullptr ? avant : "C";
        active_ = std::setlocale(LC_NUMERIC, nom) != nullptr;
    }
    ~LocaleNumerique() { std::setlocale(LC_NUMERIC, avant_.c_str()); }
    LocaleNumerique(const LocaleNumerique &) = delete;
    LocaleNumerique &operator=(const LocaleNumerique &) = delete;
    bool active() const {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);
        return active_ && buf[1] == ',';
    }

private:
    std::string avant_;
    bool active_ = false;
};

inline bool ecrireTexte(const std::string &path, const std::string &texte) {
    return ecrireFichier(path, std::vector<uint8_t>(texte.begin(), texte.end()));
}

}  // namespace aides
