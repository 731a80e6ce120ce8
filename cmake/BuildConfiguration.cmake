# Build-time configuration keys. Each is a cache value and can be overridden at run time
# by an environment variable of the same name.
set(WKCatCatalogURL "" CACHE STRING "Address of the signed look catalog")
set(WKCatCatalogPublicKey "" CACHE STRING "Base64 Ed25519 public key of the look catalog")
set(WKCatChannel "stable" CACHE STRING "Look catalog channel")
set(WKCustomCatPublicKey "" CACHE STRING "Base64 Ed25519 public key of custom cat files")
set(WKSupportURL "" CACHE STRING "Support web page")
set(WKSupportEmail "" CACHE STRING "Support mail address")
set(WKWebsiteHost "" CACHE STRING "Bare host name of the product web site, ended on share posts")
set(WKAllowInsecureLocalFeed "NO" CACHE STRING "Allow an http update feed on localhost")
set(SUFeedURL "" CACHE STRING "Software update feed address")
set(SUPublicEDKey "" CACHE STRING "Software update Ed25519 public key")
