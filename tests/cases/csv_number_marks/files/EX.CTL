21
aaaaaaaaaaaa nnnnnnnnnnnnnnnnnnnnnnnnn
* end
