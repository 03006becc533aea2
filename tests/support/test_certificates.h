#pragma once

// Two self-signed client certificates made for the tests (EC P-256, valid
// until 2109-02-02), as a user pastes them: PEM with line breaks.
namespace gw::test {

// Subject "CN=Sensor Client, O=Test Plant".
inline constexpr const char *kSensorCertificate = "-----BEGIN CERTIFICATE-----\n"
                                                  "MIIBsjCCAVegAwIBAgIUWBHvTC4B7Vjnfz+DwH5uxDfosGkwCgYIKoZIzj0EAwIw\n"
                                                  "LTEWMBQGA1UEAwwNU2Vuc29yIENsaWVudDETMBEGA1UECgwKVGVzdCBQbGFudDAg\n"
                                                  "Fw0yNjEyMTQyMTA3MDVaGA8yMTA5MDIwMjIxMDcwNVowLTEWMBQGA1UEAwwNU2Vu\n"
                                                  "c29yIENsaWVudDETMBEGA1UECgwKVGVzdCBQbGFudDBZMBMGByqGSM49AgEGCCqG\n"
                                                  "SM49AwEHA0IABObMRok0DERsgli+fs2vCeFq4Ls/SkcihoafrsheQI2UQ++0+JvW\n"
                                                  "GQ2b5I2y+hcB6OSxBP82ZQHnmGgpS7uiyTejUzBRMB0GA1UdDgQWBBSOhO3YtRCG\n"
                                                  "cDOXtlgxCMmMIJInuTAfBgNVHSMEGDAWgBSOhO3YtRCGcDOXtlgxCMmMIJInuTAP\n"
                                                  "BgNVHRMBAf8EBTADAQH/MAoGCCqGSM49BAMCA0kAMEYCIQD2pfvdxj8GCdjWdXNT\n"
                                                  "0boY3WgKq4HZhtqkGQDWgg+AJwIhANJWA0sTTYAhWpkfJhFWFwjh+AzJXbawZ/iu\n"
                                                  "jZMvzRBN\n"
                                                  "-----END CERTIFICATE-----\n";

// Subject "CN=Panel Client, O=Test Plant".
inline constexpr const char *kPanelCertificate = "-----BEGIN CERTIFICATE-----\n"
                                                 "MIIBrzCCAVWgAwIBAgIUOGy01auVLTYoch2IyuqTc738pSQwCgYIKoZIzj0EAwIw\n"
                                                 "LDEVMBMGA1UEAwwMUGFuZWwgQ2xpZW50MRMwEQYDVQQKDApUZXN0IFBsYW50MCAX\n"
                                                 "DTI2MTIxNDIxMDcwNVoYDzIxMDkwMjAyMjEwNzA1WjAsMRUwEwYDVQQDDAxQYW5l\n"
                                                 "bCBDbGllbnQxEzARBgNVBAoMClRlc3QgUGxhbnQwWTATBgcqhkjOPQIBBggqhkjO\n"
                                                 "PQMBBwNCAAQGBGqScDAqurzJG83MNhY2tHgCtflHHp46uGvRL5ZTilca+/Jad+al\n"
                                                 "9lqZj0w57zrZfFqSEzjL7CcodX0BEPVto1MwUTAdBgNVHQ4EFgQUIIvNn9lWUVgh\n"
                                                 "gLcbJEsqOuSpAk4wHwYDVR0jBBgwFoAUIIvNn9lWUVghgLcbJEsqOuSpAk4wDwYD\n"
                                                 "VR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNIADBFAiAfMmSVSHaAsexdWm+U7aP+\n"
                                                 "ejRPPV5X/KNt43zjGliZhQIhAJl5zNtdvNHQ/CFF7EwSr4a4aGpZBOrfmgUt2tXR\n"
                                                 "6+35\n"
                                                 "-----END CERTIFICATE-----\n";

} // namespace gw::test
