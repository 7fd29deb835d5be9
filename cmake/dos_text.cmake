# Writes a text file with CR LF line ends, as DOS and Windows users read
# them; included by the package scripts.
function(dos_text from to)
  file(READ ${from} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${to} "${text}")
endfunction()
