3
aaa
* end
