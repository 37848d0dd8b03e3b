#pragma once

#include <string>

namespace support {

/// An RSA key pair made for one test, for a service that answers in blocks under the client's public key.
class RsaKeyPair {
public:
    explicit RsaKeyPair(int bits = 1024);

    /// The private key in PEM, as a client's key file holds it.
    const std::string& privatePem() const { return _privatePem; }

    /// The plaintext in RSA blocks with PKCS#1 v1.5 padding, under the public key, in Base64.
    std::string encrypt(const std::string& plain) const;

private:
    std::string _privatePem;
    std::string _publicPem;
};

}  // namespace support
