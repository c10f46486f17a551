// Holds the precompiled header the libraries share.
