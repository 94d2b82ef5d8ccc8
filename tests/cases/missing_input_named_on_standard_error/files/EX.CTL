1
aaa
* end
