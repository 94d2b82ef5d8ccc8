4
aaaaaaaaaaaaaaaaaaaa nnnnnnn
* end
