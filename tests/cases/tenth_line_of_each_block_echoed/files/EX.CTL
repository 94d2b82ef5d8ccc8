15
aaaa
12
aaaa
* end
