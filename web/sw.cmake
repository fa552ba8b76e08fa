# SPDX-License-Identifier: MIT
# Writes the service worker OUT from TEMPLATE: the files that it keeps (FILES, names in the
# folder SITE, separated by commas) and a digest of their contents, which names the version
# of the site.
#   cmake -DOUT=... -DTEMPLATE=... -DSITE=... -DFILES=a,b -P sw.cmake
string(REPLACE "," ";" files "${FILES}")
set(digests "")
set(SITE_FILES "'./'")
foreach(file IN LISTS files)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${digest} ${file}\n")
  string(APPEND SITE_FILES ", '${file}'")
endforeach()
string(SHA256 SITE_DIGEST "${digests}")
string(SUBSTRING ${SITE_DIGEST} 0 16 SITE_DIGEST)
configure_file(${TEMPLATE} ${OUT} @ONLY)
