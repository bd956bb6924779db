#include <windows.h>
#include <wincrypt.h>

#include <mutex>

#include "support/test_support.h"
#include "support/trust.h"

namespace halcyon::test {

// WinHTTP checks chains against the system's Root store: the authority goes
// into the current user's, whose entries live in the test's own Wine prefix
// (its registry), never in the machine's trust store. Adding one already there
// changes nothing.
bool trustTestAuthority(const std::filesystem::path& caCertificate, std::string& error) {
    static std::mutex once;
    const std::lock_guard lock(once);
    const std::string pem = readFile(caCertificate);
    DWORD size = 0;
    if (pem.empty() || !CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER,
                                             nullptr, &size, nullptr, nullptr)) {
        error = "cannot read the test certificate authority " + caCertificate.generic_string();
        return false;
    }
    std::string der(size, '\0');
    CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER,
                         reinterpret_cast<BYTE*>(der.data()), &size, nullptr, nullptr);
    HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
    if (store == nullptr) {
        error = "cannot open the Root certificate store (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    const bool added = CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING,
                                                        reinterpret_cast<const BYTE*>(der.data()), size,
                                                        CERT_STORE_ADD_USE_EXISTING, nullptr);
    if (!added) error = "cannot add the test certificate authority (error " + std::to_string(GetLastError()) + ")";
    CertCloseStore(store, 0);
    return added;
}

}  // namespace halcyon::test
